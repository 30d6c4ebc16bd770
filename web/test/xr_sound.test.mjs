// A site with a sound plays it at its object, through a panner whose distance model and range are
// the site's: one site of the test's own site file for each roll-off.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { kSite, startBrowser } from '../harness/browser.mjs';
import { assembleSite } from '../harness/sites.mjs';
import { newXrPage } from '../harness/xr_harness.mjs';
import { serve } from '../tools/serve.mjs';

const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };

// Each site's zone is the cell of its point, and the three points lie in three cells.
const kSounds = [
  { name: 'Linear', at: kSite, rolloff: 'linear', minDistance: 1.5, maxDistance: 40,
    distanceModel: 'linear' },
  { name: 'Logarithmic', at: { latitude: 44.50473, longitude: 11.290804, accuracy: 5 },
    rolloff: 'logarithmic', minDistance: 2, maxDistance: 30, distanceModel: 'inverse' },
  { name: 'Custom', at: { latitude: 44.499367, longitude: 11.282365, accuracy: 5 },
    rolloff: 'custom', minDistance: 1, maxDistance: 50, distanceModel: 'inverse' },
];

const kSiteFile = JSON.stringify({
  type: 'FeatureCollection',
  features: kSounds.map(({ name, at, rolloff, minDistance, maxDistance }) => ({
    type: 'Feature',
    geometry: { type: 'Point', coordinates: [at.longitude, at.latitude] },
    properties: { name, sound: { file: `${name}.ogg`, rolloff, minDistance, maxDistance } },
  })),
});

const dir = mkdtempSync(join(tmpdir(), 'sitewalk-sound-'));
let browser;
before(async () => {
  assembleSite(dir, { 'sites.geojson': kSiteFile });
  browser = await startBrowser(await serve(dir, 0));
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

for (const { name, at, rolloff, minDistance, maxDistance, distanceModel } of kSounds) {
  test(`a ${rolloff} roll-off from ${minDistance} to ${maxDistance} m plays through a ${distanceModel} panner`, async () => {
    const visit = await newXrPage(browser, { position: kNoZone });
    await visit.open();
    await visit.tapToStart();
    assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()), []);
    await visit.context.setGeolocation(at);
    await visit.waitForLine(new RegExp(`^ARobjPlacement: Obj ${name} placed at `));
    await visit.page.waitForFunction(() => window.__sitewalkSound.panners().length > 0);
    assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()),
                     [{ template: name, distanceModel, refDistance: minDistance, maxDistance }]);
    await visit.close();
  });
}
