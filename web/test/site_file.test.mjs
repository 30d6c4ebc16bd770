// A page with a site file of its own: its sites replace the built-in ones, their sounds are the
// file's, and a file that cannot be used stops the page with the core's one line.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { kSiteCell } from '../harness/app_lines.mjs';
import { kSite, startBrowser } from '../harness/browser.mjs';
import { assembleSite } from '../harness/sites.mjs';
import { newXrPage } from '../harness/xr-harness.mjs';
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
const kBadSites = collection(site({ name: 'Fountain', plane: { distance: 4.5 } }));

const dir = mkdtempSync(join(tmpdir(), 'sitewalk-site-file-'));
let browser;
before(async () => {
  assembleSite(dir, { 'sites.geojson': kOwnSites, 'bad.geojson': kBadSites });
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

const kRefused = [
  { query: '?sites=bad.geojson',
    message: 'bad.geojson: feature 0 (Fountain): property plane.distance: expected a whole number of metres' },
  { query: '?sites=https://elsewhere.example/sites.geojson',
    message: "https://elsewhere.example/sites.geojson: a site file must come from this page's origin" },
  { query: '?sites=missing.geojson', message: 'missing.geojson: cannot fetch the site file' },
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
