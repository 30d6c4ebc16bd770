// The AR view on an emulated phone: the session started by a tap, the site's object drawn in the
// camera view when the visitor enters its zone and gone when they leave, turned by the compass,
// and the AR scene's buttons and the system's back gesture while the session runs.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { assertLines, startBrowser } from '../harness/browser.mjs';
import { placeholderColour } from '../harness/core.mjs';
import { hueDistance, hueOf, newXrPage, screenChange, sessionFrames, waitForSession } from '../harness/xr_harness.mjs';

// Chimera2's zone (477fd4177c) at its site's coordinates; 16 m west of them, just outside the
// zone, and 8 m west, inside it; a point in no zone.
const kChimera2 = { latitude: 44.499138, longitude: 11.286334, accuracy: 5 };
const kWestOfZone = { latitude: 44.499138, longitude: 11.286134, accuracy: 5 };
const kWestOfChimera2 = { latitude: 44.499138, longitude: 11.286234, accuracy: 5 };
const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };

const kPlaced = 'ARobjPlacement: Obj Chimera2 placed at (0.0, -0.5, 8.0) with anchor Chimera2 (clone) <anchor>';
const kDestroyed = 'ARobjPlacement: obj Chimera2 (clone) destroyed';
const kReset = 'ARSessionConfig: Session Resetted';

// Messages of the emulation itself (its room bundles a second copy of the drawing library) and
// of the software GPU, not of the page.
const kEmulationNoise = [/Multiple instances of Three\.js/, /GL Driver Message/];
const pageProblems = (visit) =>
  visit.problems().filter((problem) => !kEmulationNoise.some((noise) => noise.test(problem)));

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

// The visitor, outside every zone, boots straight into the AR scene and starts the session.
async function startOutside(options = {}) {
  const visit = await newXrPage(browser, { position: kNoZone, ...options });
  await visit.open();
  await visit.page.locator('#xr-start').waitFor();
  await visit.tapToStart();
  // Past the compass's wait at the start of the session, which the session's clock measures.
  await sessionFrames(visit.page, 2, 1000);
  return visit;
}

async function walkTo(visit, position, line) {
  await visit.context.setGeolocation(position);
  await visit.waitForLine(line);
  // The frame that logged the line drew the change; the next ones show it.
  await sessionFrames(visit.page, 3);
  return visit.page.screenshot();
}

// A walk through three zones, each at its site's coordinates: the object placed there (in
// front of the camera, at the site's distance and altitude), then the one before destroyed.
const kWalk = [
  { site: 'Chimera2', at: kChimera2,
    placed: kPlaced },
  { site: 'Chimera3', at: { latitude: 44.496117, longitude: 11.277906, accuracy: 5 },
    placed: 'ARobjPlacement: Obj Chimera3 placed at (0.0, -0.5, 8.0) with anchor Chimera3 (clone) <anchor>' },
  { site: 'Chimera', at: { latitude: 44.504227, longitude: 11.29067, accuracy: 5 },
    placed: 'ARobjPlacement: Obj Chimera placed at (0.0, -0.5, 8.0) with anchor Chimera (clone) <anchor>' },
];

test('a tap starts the session; a walk of three zones places, draws and removes each object', async () => {
  const visit = await startOutside();
  // One request, an AR session, made within the tap (a phone allows it only there), whose overlay
  // is the scene: its buttons show over the camera view.
  const requests = await visit.requests();
  assert.deepEqual(requests.map(({ mode, activeTap }) => ({ mode, activeTap })),
                   [{ mode: 'immersive-ar', activeTap: true }]);
  assert.equal(await visit.page.evaluate((id) => document.getElementById(id)
    .contains(document.querySelector('[data-object="Reset button"]')), requests[0].init.domOverlay.root), true);
  assert.equal(await visit.page.locator('#xr-start').isHidden(), true);
  assert.equal(await visit.page.locator('[data-object="Reset button"]').isVisible(), true);
  const empty = await visit.page.screenshot();

  let before = null;
  for (const { site, at, placed } of kWalk) {
    visit.forgetLines();
    const drawn = await walkTo(visit, at, placed);
    const lines = visit.lines().filter((line) => line.startsWith('ARobjPlacement: '));
    const expected = [placed, ...(before ? [`ARobjPlacement: obj ${before} (clone) destroyed`] : [])];
    assert.deepEqual(lines.filter((line) => !line.startsWith('ARobjPlacement: Audio')
                                            && !line.startsWith('ARobjPlacement: Floating')),
                     expected);
    const shown = await screenChange(visit.context, empty, drawn);
    assert.ok(shown.middlePixels > 500, `${site} in the middle of the view: ${JSON.stringify(shown)}`);
    assert.ok(hueDistance(shown.hue, hueOf(placeholderColour(site))) < 25,
              `${site}'s placeholder colour: ${JSON.stringify(shown)}`);
    before = site;
  }

  const gone = await walkTo(visit, kNoZone, `ARobjPlacement: obj ${before} (clone) destroyed`);
  assert.equal((await screenChange(visit.context, empty, gone)).changed, 0);
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});

// The visitor starts 16 m west of the site (the map's origin is where the walk starts) and steps
// into its zone; the phone faces `heading` when the session starts. The view is about 30 degrees
// wide, so the object is in it only when the phone faces roughly east.
const kHeadings = [
  { heading: 80, facing: 'a little north of east', where: 'right of centre', check: (x) => x > 0.55 },
  { heading: 90, facing: 'east', where: 'in the centre', check: (x) => x > 0.4 && x < 0.6 },
  { heading: 100, facing: 'a little south of east', where: 'left of centre', check: (x) => x < 0.45 },
  { heading: 270, facing: 'west', where: 'nowhere (behind)', check: (x) => x === null },
];

for (const { heading, facing, where, check } of kHeadings) {
  test(`with the compass, an object east of the visitor is drawn ${where} when the phone faces ${facing}`, async () => {
    const visit = await startOutside({
      heading, query: '?controller=coordinates', position: kWestOfZone,
    });
    const empty = await visit.page.screenshot();
    const drawn = await walkTo(visit, kWestOfChimera2, /^ARobjPlacement: Obj Chimera2 placed at /);
    const { centreX } = await screenChange(visit.context, empty, drawn);
    assert.ok(check(centreX), `centre of the drawn object at ${centreX} of the width`);
    assert.equal(await visit.page.locator('#xr-compass-notice').count(), 0);
    assert.deepEqual(pageProblems(visit), []);
    await visit.close();
  });
}

test('without a compass reading the view runs unaligned and says so', async () => {
  const visit = await startOutside({ query: '?controller=coordinates', position: kWestOfZone });
  await visit.page.locator('#xr-compass-notice').waitFor();
  assert.match(await visit.page.locator('#xr-compass-notice').textContent(), /not turned to north/);
  // The notice stands just above the scene's buttons, which keep their place at the bottom.
  const notice = await visit.page.locator('#xr-compass-notice').boundingBox();
  const buttons = await visit.page.locator('#buttons').boundingBox();
  const { height } = visit.page.viewportSize();
  assert.ok(notice.y + notice.height <= buttons.y, 'notice above the buttons');
  assert.ok(buttons.y + buttons.height > 0.9 * height, `buttons at ${buttons.y} of ${height}`);
  await walkTo(visit, kWestOfChimera2, /^ARobjPlacement: Obj Chimera2 placed at /);
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});

test('Reset loses the planes and finds them again; Reload opens a fresh AR scene; Back the menu', async () => {
  const visit = await startOutside();
  await walkTo(visit, kChimera2, kPlaced);
  visit.forgetLines();

  // The planes are forgotten at the reset: the object comes back only once they are found again.
  await visit.page.locator('[data-object="Reset button"]').click();
  await visit.waitForLine(kReset);
  const resetAt = Date.now();
  await visit.waitForLine(kPlaced);
  assert.ok(Date.now() - resetAt >= 800, `placed again ${Date.now() - resetAt} ms after the reset`);
  assertLines(visit.lines().filter((line) => !line.startsWith('LocationService')), [
    kDestroyed, 'ARSessionConfig: all object destroyed, resetting...', kReset, kPlaced,
  ]);

  visit.forgetLines();
  await visit.page.locator('[data-object="Reload button"]').click();
  await visit.waitForLine(kPlaced);
  assertLines(visit.lines().filter((line) => !line.startsWith('LocationService')), [
    kDestroyed, 'BackButton: all object destroyed, reloading...', 'ARobjPlacement: Awake',
    'ARSessionConfig: Start', 'ARobjPlacement: Start', 'S2Geofence: Start', kPlaced,
  ]);
  assert.equal(await visit.sessionRunning(), true);

  await visit.page.locator('[data-object="Back button"]').click();
  await visit.page.locator('[data-object="AR button"]').waitFor();
  await visit.page.waitForFunction(() => !window.__xrTest.device.activeSession);
  assert.equal(await visit.page.locator('#xr-start').isHidden(), true);
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});

test('from the menu, the AR button starts the session within its own tap', async () => {
  const visit = await newXrPage(browser, { position: kNoZone, accepted: false });
  await visit.open();
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await waitForSession(visit.page);
  const [request] = await visit.requests();
  assert.equal(request.activeTap, true);
  assert.equal(await visit.page.locator('#xr-start').isHidden(), true);
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});

test("the system's back gesture, which ends the session, is the back key", async () => {
  const visit = await startOutside();
  await visit.endFromSystem();
  await visit.page.locator('#end').waitFor();
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});
