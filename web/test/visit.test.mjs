// A visit on a phone with AR: the menu, the permission, the AR scene at a site, a reload, and
// the back key.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kAlreadyGranted, kArFeatures, kArScene, kAsking, kMenu, kSiteCell } from '../harness/app_lines.mjs';
import { assertLines, startBrowser } from '../harness/browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

const objectsOf = (page) => page.locator('#buttons button').evaluateAll(
  (buttons) => buttons.map((b) => ({ object: b.dataset.object, enabled: !b.disabled })));

async function enterArScene(visit) {
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  await visit.waitForLines(kMenu.length + 3 + kArScene.length);
}

test('the AR button asks for the location, opens the AR scene at the site, and a reload goes straight back to it', async () => {
  const visit = await browser.newPage({ arSupported: true, grant: true });
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  assert.match(await visit.page.locator('#notice').textContent(), /virtual sculptures/);
  assert.deepEqual(await objectsOf(visit.page), [
    { object: 'AR button', enabled: true },
    { object: 'Decline button', enabled: true },
  ]);
  assert.equal(await visit.page.locator('[data-object="AR button"]').textContent(),
               'Start the walk (AR)');

  await visit.page.locator('[data-object="AR button"]').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  const expected = [...kMenu, kArFeatures, kAsking, kAlreadyGranted, ...kArScene];
  assertLines((await visit.waitForLines(expected.length)).slice(0, expected.length), expected);
  assert.deepEqual(await objectsOf(visit.page), [
    { object: 'Reset button', enabled: true },
    { object: 'Reload button', enabled: true },
    { object: 'Back button', enabled: true },
  ]);

  visit.forgetLines();
  await visit.page.reload();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  assertLines((await visit.waitForLines(kArScene.length)).slice(0, kArScene.length), kArScene);
  assert.deepEqual(visit.problems(), []);
  await visit.close();
});

const kBackKeys = [
  { name: 'Escape', press: (page) => page.keyboard.press('Escape') },
  { name: "the browser's back button", press: (page) => page.goBack({ waitUntil: 'commit' }) },
];

for (const { name, press } of kBackKeys) {
  test(`${name} in the AR scene ends the guide, and "Start again" opens it anew`, async () => {
    const visit = await browser.newPage({ arSupported: true, grant: true });
    await enterArScene(visit);
    await press(visit.page);
    await visit.page.locator('#end').waitFor();
    assert.equal(await visit.page.locator('#end h1').textContent(), 'The guide has ended');
    assert.equal(await visit.page.locator('#scene').isHidden(), true);

    visit.forgetLines();
    await visit.page.locator('#start-again').click();
    // The acceptance is stored, so the guide opens again at the AR scene.
    await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
    assertLines((await visit.waitForLines(kArScene.length)).slice(0, kArScene.length), kArScene);
    assert.deepEqual(visit.problems(), []);
    await visit.close();
  });
}
