// A page with a site file of its own: its sites replace the built-in ones, their models and sounds
// are the file's, also offline, and a file that cannot be used stops the page with the core's one
// line.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { kSiteCell } from '../harness/app_lines.mjs';
import { kSite, startBrowser } from '../harness/browser.mjs';
import { assembleSite } from '../harness/sites.mjs';
import { boxGlb } from '../harness/glb.mjs';
import { hueDistance, newXrPage, screenChange } from '../harness/xr_harness.mjs';
import { serve } from '../tools/serve.mjs';

const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };
const kArciere = { latitude: 44.499367, longitude: 11.282365, accuracy: 5 };

const site = (properties, coordinates = [kSite.longitude, kSite.latitude]) => ({
  type: 'Feature', geometry: { type: 'Point', coordinates }, properties,
});
const collection = (...features) => JSON.stringify({ type: 'FeatureCollection', features });

const kOwnSites = collection(site({
  name: 'Fountain', zones: [kSiteCell], plane: { distance: 4 },
  sound: { file: 'fountain.ogg', rolloff: 'linear', minDistance: 3, maxDistance: 33 },
}));
const kModelSites = collection(site({ name: 'Fountain', zones: [kSiteCell], model: 'fountain.glb' }));
const kBadSites = collection(site({ name: 'Fountain', plane: { distance: 4.5 } }));
// A walk whose fixes must be good to 20 m, as the author chose.
const kStrictSites = JSON.stringify({
  type: 'FeatureCollection', name: 'Giardini Walk', shortName: 'Giardini', maxAccuracy: 20,
  features: [site({ name: 'Fountain', zones: [kSiteCell] })],
});
// What a hostile or careless file holds; each is refused with the command's own line.
const kHostile = {
  'elsewhere.geojson': collection(site({ name: 'Fountain', model: 'https:evil.example' })),
  'twice.geojson': collection(site({ name: 'Oak' }), site({ name: 'Oak' }, [11.28, 44.5])),
  'forged.geojson': collection(site({ name: 'Oak\nARobjPlacement: Obj Forged placed' })),
  'reversed.geojson': collection(site({ name: '\u202ekaO' })),
  'deep.geojson': collection(site({ name: 'Oak', extra: 0 })).replace(
    '"extra":0', `"extra":${'['.repeat(20000)}${']'.repeat(20000)}`),
  // 18 MB of UTF-8 in 9 million characters: the limit counts bytes.
  'wide.geojson': collection(site({ name: 'Oak', note: '\u00e9'.repeat(9_000_000) })),
};

const dir = mkdtempSync(join(tmpdir(), 'sitewalk-site-file-'));
let browser;
before(async () => {
  assembleSite(dir, { 'sites.geojson': kOwnSites, 'bad.geojson': kBadSites,
                     'strict.geojson': kStrictSites, ...kHostile });
  browser = await startBrowser(await serve(dir, 0));
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

test('the sites.geojson beside the page replaces the built-in sites, with its own sound and no model asked for', async () => {
  const visit = await newXrPage(browser, { position: kNoZone });
  const models = [];
  visit.page.on('request', (request) => {
    if (request.url().endsWith('.glb')) models.push(request.url());
  });
  await visit.open();
  await visit.tapToStart();
  await visit.context.setGeolocation(kArciere);
  await visit.context.setGeolocation(kSite);
  await visit.waitForLine(/^ARobjPlacement: Obj Fountain placed at /);
  await visit.waitForLine('ARobjPlacement: Audio Started with rolloff mode  Linear maxdist 33 and mindist 3 ');
  assert.equal(visit.lines().some((line) => /Arciere|SerpentePietra/.test(line)), false);
  await visit.page.waitForFunction(() => window.__sitewalkSound.panners().length > 0);
  assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()),
                   [{ template: 'Fountain', distanceModel: 'linear', refDistance: 3, maxDistance: 33 }]);
  assert.deepEqual(models, []);
  await visit.close();
});

test('offline, a site of the site file shows its own model, from the models folder the assembly saw', async (t) => {
  const withModel = join(dir, 'with-model');
  assembleSite(withModel, {
    'sites.geojson': kModelSites,
    'models/fountain.glb': boxGlb({ width: 1, height: 1.5, depth: 1, colour: 0x00ff00 }),
  });
  const own = await startBrowser(await serve(withModel, 0));
  t.after(() => own.close());
  const visit = await newXrPage(own, { position: kNoZone });
  await visit.open();
  await visit.page.locator('#offline-status', { hasText: /^Ready for offline use$/ }).waitFor();
  await visit.context.setOffline(true);
  await visit.open();
  await visit.tapToStart();
  await visit.page.waitForTimeout(1000);
  const empty = await visit.page.screenshot();
  await visit.context.setGeolocation(kSite);
  await visit.waitForLine(/^ARobjPlacement: Obj Fountain placed at /);
  await visit.page.waitForFunction(() => performance.getEntriesByType('resource')
    .some(({ name }) => name.endsWith('/models/fountain.glb')));
  await visit.page.waitForTimeout(500);
  const shown = await screenChange(visit.context, empty, await visit.page.screenshot());
  assert.ok(shown.middlePixels > 500 && hueDistance(shown.hue, 120) < 25,
            `the model's green in the middle of the view: ${JSON.stringify(shown)}`);
  await visit.close();
});

const kRefused = [
  { query: '?sites=bad.geojson',
    message: 'bad.geojson: feature 0 (Fountain): property plane.distance: expected a whole number of metres' },
  { query: '?sites=https://elsewhere.example/sites.geojson',
    message: "https://elsewhere.example/sites.geojson: a site file must come from this page's origin" },
  { query: '?sites=missing.geojson', message: 'missing.geojson: cannot fetch the site file' },
  { query: '?sites=elsewhere.geojson',
    message: "elsewhere.geojson: feature 0 (Fountain): property model: expected a plain file name in the site file's folder (no '/', '\\', ':', '?', '#', '%' or '..')" },
  { query: '?sites=twice.geojson',
    message: 'twice.geojson: feature 1 (Oak): property name: expected a name of its own; feature 0 is Oak too' },
  { query: '?sites=forged.geojson',
    message: 'forged.geojson: feature 0: property name: expected printable text (no control or bidirectional characters)' },
  { query: '?sites=reversed.geojson',
    message: 'reversed.geojson: feature 0: property name: expected printable text (no control or bidirectional characters)' },
  { query: '?sites=deep.geojson',
    message: 'deep.geojson: more than 8 arrays and objects inside one another at byte 164' },
  { query: '?sites=wide.geojson',
    message: 'wide.geojson: larger than 16777216 bytes, the most a site file may hold' },
];

for (const { query, message } of kRefused) {
  test(`${query} stops the page with one line`, async () => {
    const visit = await newXrPage(browser, { position: kNoZone, query });
    await visit.open();
    const shown = visit.page.locator('#site-file-error');
    await shown.waitFor();
    assert.equal(await shown.textContent(), message);
    assert.equal(await visit.page.locator('#scene').isHidden(), true);
    assert.deepEqual(visit.lines(), []);
    await visit.close();
  });
}

// An emulated phone on a busy machine runs its frames, and so its 2 s location updates, slowly.
const kSlow = 30000; // ms

// Waits until the log so far satisfies `done`, for at most kSlow.
async function waitUntilLines(visit, done) {
  const deadline = Date.now() + kSlow;
  while (!done(visit.lines())) {
    assert.ok(Date.now() < deadline, `timed out, got:\n${visit.lines().join('\n')}`);
    await visit.page.waitForTimeout(50);
  }
}

test("the file's name names the guide, and its accuracy limit keeps coarse fixes out", async () => {
  const visit = await newXrPage(browser, { position: kNoZone, query: '?sites=strict.geojson' });
  try {
    await visit.open();
    await visit.page.waitForFunction(() => document.title === 'Giardini Walk');
    assert.equal(await visit.page.locator('meta[name="apple-mobile-web-app-title"]')
      .getAttribute('content'), 'Giardini');
    await visit.tapToStart();
    await visit.waitForLine(/^LocationService: Location: /, kSlow);
    // A cell-tower fix in the zone: the location service goes on reporting the fix before it.
    await visit.context.setGeolocation({ ...kSite, accuracy: 500 });
    visit.forgetLines();
    const updates = (lines) => lines.filter((line) => line.startsWith('LocationService: Location: '));
    await waitUntilLines(visit, (lines) => updates(lines).length >= 2);
    assert.deepEqual(new Set(updates(visit.lines())),
                     new Set([`LocationService: Location: Lat${kNoZone.latitude} Lon: ${kNoZone.longitude}`]));
    assert.equal(visit.lines().some((line) => / placed at /.test(line)), false);
    await visit.context.setGeolocation({ ...kSite, accuracy: 15 });
    await visit.waitForLine(/^ARobjPlacement: Obj Fountain placed at /, kSlow);
  } finally {
    await visit.close();
  }
});

test('a site file beside the page names the guide in the manifest an installed guide shows', () => {
  const named = mkdtempSync(join(tmpdir(), 'sitewalk-named-'));
  try {
    assembleSite(named, { 'sites.geojson': kStrictSites });
    const manifest = JSON.parse(readFileSync(join(named, 'manifest.json'), 'utf8'));
    assert.deepEqual([manifest.name, manifest.short_name], ['Giardini Walk', 'Giardini']);
    const own = JSON.parse(readFileSync(join(dir, 'manifest.json'), 'utf8'));
    assert.deepEqual([own.name, own.short_name], ['sitewalk', 'sitewalk']);
  } finally {
    rmSync(named, { recursive: true, force: true });
  }
});
