// A site with a sound plays it at its object, through a panner whose distance settings are the
// site's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kSite, startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr-harness.mjs';

const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };

const kSounds = [
  { template: 'SerpentePietra', position: kSite, distanceModel: 'linear', refDistance: 1.5, maxDistance: 40 },
  { template: 'Medusa', position: { latitude: 44.50473, longitude: 11.290804, accuracy: 5 },
    distanceModel: 'linear', refDistance: 2, maxDistance: 30 },
  { template: 'Arciere', position: { latitude: 44.499367, longitude: 11.282365, accuracy: 5 },
    distanceModel: 'inverse', refDistance: 1, maxDistance: 50 },
];

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

for (const { template, position, ...settings } of kSounds) {
  test(`${template} plays through a ${settings.distanceModel} panner from ${settings.refDistance} to ${settings.maxDistance} m`, async () => {
    const visit = await newXrPage(browser, { position: kNoZone });
    await visit.open();
    await visit.tapToStart();
    assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()), []);
    await visit.context.setGeolocation(position);
    await visit.waitForLine(new RegExp(`^ARobjPlacement: Obj ${template} placed at `));
    await visit.page.waitForFunction(() => window.__sitewalkSound.panners().length > 0);
    assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()),
                     [{ template, ...settings }]);
    await visit.close();
  });
}
