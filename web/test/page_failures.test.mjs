// The page outside the AR view when the browser lets it down or the visitor is hasty: a boot that
// fails, dialogs on a portrait screen, back presses in a burst.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kMenu } from '../harness/app_lines.mjs';
import { startBrowser } from '../harness/browser.mjs';

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

// What a patchy first visit may fail to load: a module the page's boot imports, or the core.
for (const missing of ['js/ui.js', 'sitewalk_web.wasm']) {
  test(`${missing} not loaded: the page says the guide could not start, not a blank page`, async () => {
    const visit = await browser.newPage({ arSupported: true, grant: true });
    await visit.context.route(`**/${missing}`, (route) => route.fulfill({ status: 404 }));
    await visit.open();
    const shown = visit.page.locator('#boot-failed');
    await shown.waitFor();
    assert.match(await shown.textContent(), /could not start.*reload the page/s);
    await visit.close();
  });
}

// A dialog's buttons are drawn at least a finger tall: on a portrait screen that is taller than
// the layout gives them.
const kDialogs = [
  { name: 'the rationale dialog', answers: ['denied'] },
  { name: 'the exit dialog', answers: ['denied-forever'] },
];

for (const { name, answers } of kDialogs) {
  test(`${name}'s buttons lie inside its frame on a portrait screen`, async () => {
    const visit = await browser.newPage({
      arSupported: true, permission: { state: 'prompt', answers },
    });
    await visit.open();
    await visit.page.locator('[data-object="AR button"]:enabled').click();
    await visit.page.locator('.dialog-window').waitFor();
    const frame = await visit.page.locator('.dialog-window').boundingBox();
    const buttons = await visit.page.locator('.dialog-button').evaluateAll(
      (all) => all.map((button) => button.getBoundingClientRect().toJSON()));
    assert.ok(buttons.length > 0);
    for (const button of buttons) {
      assert.ok(button.top >= frame.y && button.bottom <= frame.y + frame.height &&
                button.left >= frame.x && button.right <= frame.x + frame.width,
                `button ${JSON.stringify(button)} inside frame ${JSON.stringify(frame)}`);
    }
    await visit.close();
  });
}

test('back presses with no pause between them never leave the page', async () => {
  const visit = await browser.newPage({ arSupported: true, grant: true });
  await visit.page.goto('about:blank');
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.waitForLine('LocationService: Start.');
  // The browser's back button, pressed again before the page has answered the last press.
  const cdp = await visit.context.newCDPSession(visit.page);
  for (let press = 0; press < 6;) {
    const { currentIndex, entries } = await cdp.send('Page.getNavigationHistory');
    assert.equal(new URL(entries[currentIndex].url).origin, new URL(visit.url).origin,
                 `still on the page at press ${press}`);
    // The list read may be older than the last press: an entry gone from it is a press not made.
    const made = await cdp.send('Page.navigateToHistoryEntry',
                                { entryId: entries[currentIndex - 1].id }).then(() => 1, () => 0);
    press += made;
  }
  await visit.page.locator('#end').waitFor();
  assert.equal(new URL(visit.page.url()).origin, new URL(visit.url).origin);
  await visit.close();
});
