// The answers to the location permission: a grant through the rationale dialog, and the refusals
// that end the guide through a dialog.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  checkerLine, kAlreadyGranted, kArFeatures, kArScene, kAsking, kMenu, kSiteCell, kYouNeed,
  rationaleLine,
} from '../harness/app_lines.mjs';
import { assertLines, startBrowser } from '../harness/browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

const kExitDialog = { title: 'Exit Dialog', message: 'Set permission in phone settings' };
const kRationaleDialog = {
  title: 'Permissions Request Dialog', message: 'Please let me use the location',
};
const kDeniedForGood = [kAsking, checkerLine('PermissionDeniedAndDontAskAgain--QUIT'), kYouNeed];
const kDeniedOnce = [kAsking, checkerLine('PermissionCallbacks_PermissionDenied'), kYouNeed];
const askOnce = (...answers) => ({ permission: { state: 'prompt', answers } });

async function dialogShown(page) {
  await page.locator('.dialog-window').waitFor();
  return {
    title: await page.locator('.dialog-title').textContent(),
    message: await page.locator('.dialog-label').textContent(),
  };
}

const kEndings = [
  {
    name: "the browser's permission set to denied",
    setup: { deniedByBrowser: true }, state: 'denied',
    asked: kDeniedForGood, dialog: kExitDialog, button: 'EXIT', after: [],
  },
  {
    name: 'a prompt that the browser refuses (headless, nothing granted)',
    setup: {}, state: 'prompt',
    asked: kDeniedForGood, dialog: kExitDialog, button: 'EXIT', after: [],
  },
  {
    name: 'a refusal, then No-EXIT',
    setup: askOnce('denied'),
    asked: kDeniedOnce, dialog: kRationaleDialog, button: 'No-EXIT', after: [],
  },
  {
    name: 'a request that fails in the browser, then No-EXIT',
    setup: askOnce('failed'),
    asked: kDeniedOnce, dialog: kRationaleDialog, button: 'No-EXIT', after: [],
  },
  {
    name: 'a refusal, then Yes and a second refusal',
    setup: askOnce('denied', 'denied'),
    asked: kDeniedOnce, dialog: kRationaleDialog, button: 'Yes',
    after: [rationaleLine('PermissionCallbacks_PermissionDenied--second time--QUIT')],
  },
  {
    name: 'a refusal, then Yes and a refusal for good',
    setup: askOnce('denied', 'denied-forever'),
    asked: kDeniedOnce, dialog: kRationaleDialog, button: 'Yes',
    after: [rationaleLine('PermissionDeniedAndDontAskAgain')],
  },
];

// The browser's own state of the permission before anything is asked.
const browserState = (page) =>
  page.evaluate(async () => (await navigator.permissions.query({ name: 'geolocation' })).state);

for (const { name, setup, state, asked, dialog, button, after: afterLines } of kEndings) {
  test(`${name}: the dialog's ${button} ends the guide`, async () => {
    const visit = await browser.newPage({ arSupported: true, ...setup });
    await visit.open();
    if (state) assert.equal(await browserState(visit.page), state);
    await visit.waitForLines(kMenu.length + 1);
    await visit.page.locator('[data-object="AR button"]:enabled').click();
    const before = [...kMenu, kArFeatures, ...asked];
    assertLines(await visit.waitForLines(before.length), before);
    assert.deepEqual(await dialogShown(visit.page), dialog);

    await visit.page.locator(`[data-caption="${button}"]`).click();
    await visit.page.locator('#end').waitFor();
    assertLines(visit.lines(), [...before, ...afterLines]);
    assert.deepEqual(visit.problems(), []);
    await visit.close();
  });
}

test('a refusal, then Yes and a grant: the menu stays, and the AR button then opens the AR scene', async () => {
  // The context's grant serves the position once the app's permission (the seam) is granted.
  const visit = await browser.newPage({ arSupported: true, grant: true, ...askOnce('denied', 'granted') });
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  const refused = [...kMenu, kArFeatures, ...kDeniedOnce];
  await visit.waitForLines(refused.length);
  assert.deepEqual(await dialogShown(visit.page), kRationaleDialog);

  await visit.page.locator('[data-caption="Yes"]').click();
  const granted = [...refused, rationaleLine('PermissionCallbacks_PermissionGranted')];
  assertLines(await visit.waitForLines(granted.length), granted);
  await visit.page.locator('#dialogs').waitFor({ state: 'hidden' });
  assert.equal(await visit.page.locator('body').getAttribute('data-scene'), 'Menu');

  await visit.page.locator('[data-object="AR button"]').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  const expected = [...granted, kAsking, kAlreadyGranted, ...kArScene];
  assertLines((await visit.waitForLines(expected.length)).slice(0, expected.length), expected);
  assert.deepEqual(visit.problems(), []);
  await visit.close();
});
