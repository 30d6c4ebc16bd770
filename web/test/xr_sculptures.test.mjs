// What a visitor sees of each sculpture on an emulated AR phone: whole, at a sculpture's size,
// standing on the ground, with the camera never inside it; and an author's sites, with or
// without a model that loads.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startBrowser } from '../harness/browser.mjs';
import { placeholderColour } from '../harness/core.mjs';
import { boxGlb } from '../harness/glb.mjs';
import { assembleSite } from '../harness/sites.mjs';
import { colourRegion, framesPass, newXrPage } from '../harness/xr_harness.mjs';
import { authorLook } from '../js/models.js';
import { serve } from '../tools/serve.mjs';

// For each park site, where the park walk enters its zone: the walk's last point before the zone,
// its first inside, and the site's coordinates.
const kEntries = {
  Chimera2: [[44.4989202, 11.286166], [44.4989375, 11.2861915], [44.499138, 11.286334]],
  Chimera: [[44.503739, 11.2904559], [44.5037604, 11.2904743], [44.504227, 11.29067]],
  Medusa: [[44.5045414, 11.2912905], [44.5045448, 11.2912567], [44.50473, 11.290804]],
  ScagliaPietra2: [[44.5049534, 11.2903299], [44.50493, 11.2903206], [44.5047, 11.289968]],
  AlberoMuscoloso: [[44.5028153, 11.2882571], [44.5027973, 11.2882327], [44.50236, 11.287714]],
  PietreForate: [[44.5013279, 11.2855713], [44.501313, 11.285543], [44.50103, 11.285104]],
  ScagliaPietra: [[44.5004092, 11.2844552], [44.5004252, 11.2844281], [44.50078, 11.283821]],
  Arciere: [[44.4998568, 11.2827697], [44.499842, 11.2827414], [44.499367, 11.282365]],
  SpiritoFuoco: [[44.4983857, 11.2799684], [44.4983708, 11.2799401], [44.49809, 11.279431]],
  SerpentePietra: [[44.4974049, 11.278101], [44.4973901, 11.2780727], [44.497124, 11.277115]],
  Chimera3: [[44.4962575, 11.2778166], [44.4962327, 11.2778221], [44.496117, 11.277906]],
};
const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };
const fix = ([latitude, longitude]) => ({ latitude, longitude, accuracy: 5 });

// The emulated phone's view: its vertical field of view, and the camera 1.5 m above the floor.
const kHalfFovTan = Math.tan(1.1 / 2);
const kEyeHeight = 1.5;
// The screen row (fraction of the height) where the floor is `distance` metres ahead.
const floorRow = (distance) => 0.5 + kEyeHeight / distance / kHalfFovTan / 2;

const kEdge = 0.01; // of the view: closer than this, an object touches its edge
const whole = ({ box }) => box !== null && box.left > kEdge && box.top > kEdge &&
                           box.right < 1 - kEdge && box.bottom < 1 - kEdge;

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

// The emulated phone draws a few frames a second, and fewer on a busy machine: its lines get
// this long to appear.
const kSlow = 30000; // ms

// Runs `walk(visit)` on a page started in the AR scene at `position`, closing it whatever happens.
async function visitFrom(position, options, walk) {
  const visit = await newXrPage(browser, { position, ...options });
  try {
    await visit.open();
    await visit.page.locator('#xr-start').waitFor();
    await visit.tapToStart();
    await walk(visit);
  } finally {
    await visit.close();
  }
}

const seen = async (visit, colour) =>
  colourRegion(visit.context, await visit.page.screenshot({ scale: 'css' }), colour);

// Zone to zone, as the walk goes: each object appears as the one before goes.
test('in front of the camera, each park sculpture is seen whole at its size, then gone', async () => {
  await visitFrom(kNoZone, {}, async (visit) => {
    let previous = null;
    for (const [site, [, entry]] of Object.entries(kEntries)) {
      await visit.context.setGeolocation(fix(entry));
      await visit.waitForLine(new RegExp(`^ARobjPlacement: Obj ${site} placed at `), kSlow);
      await framesPass(visit.page);
      const shot = await visit.page.screenshot({ scale: 'css' });
      const shown = await colourRegion(visit.context, shot, placeholderColour(site));
      assert.ok(whole(shown), `${site} whole in the view: ${JSON.stringify(shown)}`);
      assert.ok(shown.share > 0.02 && shown.share < 0.6, `${site} covers ${shown.share} of the view`);
      if (previous) {
        const gone = await colourRegion(visit.context, shot, placeholderColour(previous), 5);
        assert.ok(gone.share < 0.001, `${previous} gone: ${gone.share}`);
      }
      previous = site;
    }
    await visit.context.setGeolocation(kNoZone);
    await visit.waitForLine(`ARobjPlacement: obj ${previous} (clone) destroyed`, kSlow);
    await framesPass(visit.page);
    assert.equal((await seen(visit, placeholderColour(previous))).share, 0, `${previous} gone`);
  });
});

// Metres east and north of `from` to `to`.
function offset([lat0, lon0], [lat1, lon1]) {
  const radians = Math.PI / 180;
  const earth = 6371000;
  return { north: (lat1 - lat0) * radians * earth,
           east: (lon1 - lon0) * radians * earth * Math.cos(lat0 * radians) };
}

for (const [site, [start, entry, coordinates]] of Object.entries(kEntries)) {
  test(`at its coordinates, ${site} is whole when the visitor enters its zone and never around the camera as they walk to it`, async () => {
    const colour = placeholderColour(site);
    const toSite = offset(start, coordinates);
    const heading = Math.atan2(toSite.east, toSite.north);
    // The visitor starts facing the site where the session starts; walking moves the phone in the
    // session as far as the fixes say.
    await visitFrom(fix(start), {
      heading: (heading * 180) / Math.PI, query: '?controller=coordinates',
    }, async (visit) => {
      const moveTo = async (point) => {
        const { north, east } = offset(start, point);
        const right = -north * Math.sin(heading) + east * Math.cos(heading);
        const ahead = north * Math.cos(heading) + east * Math.sin(heading);
        await visit.page.evaluate(([x, z]) => window.__xrTest.device.position.set(x, 1.5, z),
                                  [right, -ahead]);
        await visit.context.setGeolocation(fix(point));
      };
      await visit.waitForLine(/^LocationService: Location: /, kSlow);
      await moveTo(entry);
      await visit.waitForLine(new RegExp(`^ARobjPlacement: Obj ${site} placed at `), kSlow);
      await framesPass(visit.page);
      const shown = await seen(visit, colour);
      assert.ok(whole(shown), `${site} whole in the view: ${JSON.stringify(shown)}`);
      const kSteps = 4;
      for (let step = 1; step <= kSteps; ++step) {
        const f = step / kSteps;
        await moveTo([entry[0] + f * (coordinates[0] - entry[0]),
                      entry[1] + f * (coordinates[1] - entry[1])]);
        await framesPass(visit.page);
        const around = await seen(visit, colour);
        assert.ok(around.share < 0.6, `${site} fills ${around.share} of the view at step ${step}`);
      }
    });
  });
}

// A site file of the test's own: a 2 m pillar model at altitude 0 on the ground, the same
// pillar made in centimetres and fitted to 2 m by its site's height, and an author's site whose
// model is no glTF. Both pillars are 6 m ahead, their front faces 5 cm nearer.
const kPillarColour = 0xff00ff;
const kSteleColour = 0x00ff00;
const kPillarDistance = 5.95;
const kSiteFile = {
  type: 'FeatureCollection',
  features: [
    { type: 'Feature', geometry: { type: 'Point', coordinates: [11.2863, 44.4991] },
      properties: { name: 'Pillar', zones: ['477fd4177c'], base: 'ground',
                    plane: { distance: 6, altitude: 0 }, model: 'pillar.glb' } },
    { type: 'Feature', geometry: { type: 'Point', coordinates: [11.2912567, 44.5045448] },
      properties: { name: 'Stele', zones: ['477fd41034'], height: 2,
                    plane: { distance: 6, altitude: 0 }, model: 'stele.glb' } },
    { type: 'Feature', geometry: { type: 'Point', coordinates: [11.2904743, 44.5037604] },
      properties: { name: 'Lantern', zones: ['477fd4104c'], model: 'lantern.glb' } },
  ],
};

// Where a 2 m pillar standing on the floor 6 m ahead is on screen, and where it is drawn: the
// model arrives after the placeholder.
async function assertPillarOnTheFloor(visit, name, colour) {
  let pillar;
  for (let tries = 0; tries < 50; ++tries) {
    await framesPass(visit.page);
    pillar = await seen(visit, colour);
    if (pillar.share > 0) break;
  }
  assert.ok(whole(pillar), `${name} whole: ${JSON.stringify(pillar)}`);
  const floor = floorRow(kPillarDistance);
  assert.ok(Math.abs(pillar.box.bottom - floor) < 0.01,
            `${name}'s foot at ${pillar.box.bottom} of the height, the floor at ${floor}`);
  const top = 0.5 - (2 - kEyeHeight) / kPillarDistance / kHalfFovTan / 2;
  assert.ok(Math.abs(pillar.box.top - top) < 0.01, `${name}'s top at ${pillar.box.top}, not ${top}`);
}

test("an author's model at altitude 0 stands on the ground, at its size or fitted to its height; one that fails shows its placeholder and says so once", async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sitewalk-sculptures-'));
  try {
    assembleSite(dir, {
      'sites.geojson': JSON.stringify(kSiteFile),
      'models/pillar.glb': boxGlb({ width: 0.4, height: 2, depth: 0.1, colour: kPillarColour }),
      'models/stele.glb': boxGlb({ width: 40, height: 200, depth: 10, colour: kSteleColour }),
      'models/lantern.glb': 'not a model',
    });
    const server = await serve(dir, 0);
    const own = await startBrowser(server);
    const visit = await newXrPage(own, { position: kNoZone, query: '?log' });
    try {
      await visit.open();
      await visit.page.locator('#xr-start').waitFor();
      await visit.tapToStart();
      await visit.context.setGeolocation(fix(kEntries.Chimera2[1]));
      await visit.waitForLine(/^ARobjPlacement: Obj Pillar placed at /, kSlow);
      await assertPillarOnTheFloor(visit, 'the pillar', kPillarColour);
      await visit.context.setGeolocation(fix(kEntries.Medusa[1]));
      await visit.waitForLine(/^ARobjPlacement: Obj Stele placed at /, kSlow);
      await assertPillarOnTheFloor(visit, 'the stele in centimetres', kSteleColour);

      await visit.context.setGeolocation(fix(kEntries.Chimera[1]));
      await visit.waitForLine(/^ARobjPlacement: Obj Lantern placed at /, kSlow);
      const panel = visit.page.locator('#log-panel li', { hasText: 'lantern.glb' });
      await panel.waitFor();
      await framesPass(visit.page);
      assert.ok((await seen(visit, authorLook('Lantern').colour)).share > 0.005,
                "the Lantern's own placeholder");
      await visit.context.setGeolocation(kNoZone);
      await visit.waitForLine('ARobjPlacement: obj Lantern (clone) destroyed', kSlow);
      visit.forgetLines();
      await visit.context.setGeolocation(fix(kEntries.Chimera[1]));
      await visit.waitForLine(/^ARobjPlacement: Obj Lantern placed at /, kSlow);
      await framesPass(visit.page);
      assert.deepEqual(await panel.allTextContents(),
                       ['Lantern: model lantern.glb not shown: not a glTF model; showing the placeholder']);
      assert.deepEqual(visit.lines().filter((line) => line.includes('lantern')), []);
      assert.deepEqual(visit.problems().filter((problem) => !/Multiple instances|GL Driver/.test(problem)), []);
    } finally {
      await visit.close();
      await own.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
