// The visitor's position as the page gets it from a scripted Geolocation: the receiver warmed up
// from the grant on, and what the page says when no position comes or location access is turned
// off.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kArScene, kMenu, kSiteCell } from '../harness/app_lines.mjs';
import { assertLines, kSite, startBrowser } from '../harness/browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

const kAccepted = () => localStorage.setItem('sitewalk.disclaimerAccept', '1');
const watches = (visit) => visit.page.evaluate(() => window.__geolocation.watches());
const fix = (visit, coords) => visit.page.evaluate((c) => window.__geolocation.fix(c), coords);
const fail = (visit, code) => visit.page.evaluate((c) => window.__geolocation.error(c), code);

test('the watch starts at the grant, in the menu, and the AR scene opens on its newest fix', async () => {
  const visit = await browser.newPage({ arSupported: true, grant: true, scriptedGeolocation: true });
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  assert.deepEqual(await watches(visit), { started: 1, running: 1 });
  await fix(visit, kSite);

  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  const lines = visit.lines();
  assertLines(lines.slice(lines.indexOf(kArScene[0]), lines.indexOf(kArScene[0]) + kArScene.length),
              kArScene);
  assert.deepEqual(await watches(visit), { started: 1, running: 1 });
  assert.deepEqual(visit.problems(), []);
  await visit.close();
});

// Each trouble with the position, and the message it leaves in the AR scene.
const kTroubles = [
  {
    name: 'no fix within the service\'s wait',
    cause: async (visit) => visit.waitForLine('LocationService: Timed out', 30000),
    message: 'location-timeout', says: /Go where the sky is open, then press Reload/,
  },
  {
    name: 'location refused when the AR scene starts',
    cause: async (visit) => {
      await fail(visit, 1);
      await visit.waitForLine('LocationService: Unable to determine device location');
    },
    message: 'location-off', says: /Location access is turned off.*then press Reload/,
  },
  {
    name: 'location access turned off mid-walk',
    cause: async (visit) => {
      await fix(visit, kSite);
      await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
      await fail(visit, 1);
    },
    message: 'location-off', says: /Location access is turned off.*then press Reload/,
  },
];

for (const { name, cause, message, says } of kTroubles) {
  test(`${name}: the AR scene says what to do, until a fix comes after Reload`, async () => {
    const visit = await browser.newPage({
      arSupported: true, grant: true, scriptedGeolocation: true, initScripts: [kAccepted],
    });
    await visit.open();
    await visit.waitForLine('LocationService: Start.');
    await cause(visit);
    const shown = visit.page.locator(`[data-message="${message}"]`);
    await shown.waitFor();
    assert.match(await shown.textContent(), says);
    assert.equal(await visit.page.locator('#messages .message').count(), 1);

    await visit.page.locator('[data-object="Reload button"]').click();
    await fix(visit, kSite);
    await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
    assert.equal(await shown.count(), 0);
    await visit.close();
  });
}

test('no empty cell label shows before the first fix', async () => {
  const visit = await browser.newPage({
    arSupported: true, grant: true, scriptedGeolocation: true, initScripts: [kAccepted],
  });
  await visit.open();
  await visit.waitForLine('LocationService: Start.');
  await visit.page.locator('#cell-label').waitFor({ state: 'attached' });
  assert.equal(await visit.page.locator('#cell-label').isVisible(), false);
  await fix(visit, kSite);
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  await visit.close();
});
