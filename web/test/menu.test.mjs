// The menu on a phone without AR, and with a settings store that refuses writes.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kArFeatures, kMenu } from '../harness/app_lines.mjs';
import { assertLines, startBrowser } from '../harness/browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

// Until the page has run a frame of the app `ms` of its clock from now: whatever the app would
// do in that time (its menu waits for the permission once a second) has then been done.
const appRuns = (visit, ms) => visit.page.evaluate((ms) => new Promise((resolve) => {
  const until = performance.now() + ms;
  const frame = (now) => requestAnimationFrame(now >= until ? () => resolve() : frame);
  requestAnimationFrame(frame);
}), ms);

// Two looks of the menu's permission wait.
const kTwoLooks = 2000;

// A browser with neither immersive AR nor a camera: headless chromium has no AR device, and no
// camera once its media devices are gone.
const withoutCamera = () => {
  Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: undefined });
};

test('without WebXR or a camera the AR button stays disabled, and Decline ends the guide', async () => {
  const visit = await browser.newPage({ grant: true, initScripts: [withoutCamera] });
  await visit.open();
  await visit.waitForLines(kMenu.length);
  const ar = visit.page.locator('[data-object="AR button"]');
  await visit.page.locator('#ar-unavailable').waitFor();
  assert.equal(await ar.isDisabled(), true);
  assert.equal(await visit.page.locator('#ar-unavailable').innerText(),
               'This browser cannot show the AR view, so the walk cannot start here: open the ' +
               'guide on a phone, in Chrome on Android or Safari on iPhone. Preview the walk on ' +
               'this screen instead.');
  assert.equal(await visit.page.locator('#ar-unavailable a').getAttribute('href'), 'preview.html');
  await ar.click({ force: true });
  await appRuns(visit, kTwoLooks);
  assert.equal(await visit.page.locator('body').getAttribute('data-scene'), 'Menu');
  assertLines(visit.lines(), kMenu);

  await visit.page.locator('[data-object="Decline button"]').click();
  await visit.page.locator('#end').waitFor();
  assert.equal(await visit.page.locator('#ar-unavailable').isHidden(), true);
  assertLines(visit.lines(), kMenu);
  assert.deepEqual(visit.problems(), []);
  await visit.close();
});

const kWriteRefused =
  'Exception: cannot write setting "disclaimerAccept" to the browser\'s local storage ' +
  '(sitewalk.disclaimerAccept): the browser refused it';

const kRefusingStores = [
  {
    name: 'a full store (setItem throws)',
    script: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
  },
  {
    name: 'blocked storage (localStorage itself throws)',
    script: () => {
      Object.defineProperty(window, 'localStorage', {
        configurable: true,
        get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); },
      });
    },
  },
];

for (const { name, script } of kRefusingStores) {
  test(`with ${name} the AR button is reported by the engine, the menu stays and says why`, async () => {
    const visit = await browser.newPage({ arSupported: true, grant: true, initScripts: [script] });
    await visit.open();
    await visit.waitForLines(kMenu.length + 1);
    assert.equal(await visit.page.locator('#ar-unavailable').isHidden(), true);
    await visit.page.locator('[data-object="AR button"]:enabled').click();
    await visit.waitForLines(kMenu.length + 2);
    await appRuns(visit, kTwoLooks);
    assertLines(visit.lines(), [...kMenu, kArFeatures, kWriteRefused]);
    assert.equal(await visit.page.locator('body').getAttribute('data-scene'), 'Menu');
    assert.equal(await visit.page.locator('#dialogs').isHidden(), true);
    assert.match(await visit.page.locator('[data-message="storage-refused"]').textContent(),
                 /refuses to store your acceptance.*Allow this site/);

    await visit.page.locator('[data-object="Decline button"]').click();
    await visit.page.locator('#end').waitFor();
    assert.deepEqual(visit.problems(), []);
    await visit.close();
  });
}
