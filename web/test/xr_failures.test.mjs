// The AR view when the phone, the browser or the network lets it down: a session that cannot be
// set up ends, the visitor is told what failed and the AR scene goes on without it; a session
// that finds no ground says how to find it; a lost drawing context stays out of the app's log.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr_harness.mjs';

const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };
const kChimera2 = { latitude: 44.499138, longitude: 11.286334, accuracy: 5 };
const kChimera2Cell = '477fd4177c';
// A phone whose session tracks the ground through hit tests alone.
const kHitTestOnly = ['viewer', 'local', 'local-floor', 'hit-test', 'anchors', 'dom-overlay'];

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

// Run in the page after the emulated runtime is installed (init scripts also run in the blank
// document a page starts with, where there is no runtime).
function refuseHitTests() {
  if (!location.protocol.startsWith('http')) return;
  const requestSession = navigator.xr.requestSession.bind(navigator.xr);
  navigator.xr.requestSession = async (...args) => {
    const session = await requestSession(...args);
    session.requestHitTestSource = () =>
      Promise.reject(new DOMException('Hit test source refused', 'NotSupportedError'));
    return session;
  };
}

// From the session's request on: the emulated room draws with WebGL before that.
function refuseWebGl() {
  if (!location.protocol.startsWith('http')) return;
  const getContext = HTMLCanvasElement.prototype.getContext;
  let refused = false;
  HTMLCanvasElement.prototype.getContext = function context(type, ...rest) {
    return refused && type.startsWith('webgl') ? null : getContext.call(this, type, ...rest);
  };
  const requestSession = navigator.xr.requestSession.bind(navigator.xr);
  navigator.xr.requestSession = (...args) => {
    refused = true;
    return requestSession(...args);
  };
}

function refuseCamera() {
  if (!location.protocol.startsWith('http')) return;
  navigator.xr.requestSession = () =>
    Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
}

// Keeps the page's own drawing context (the emulated room has one of its own, from its own copy
// of the library).
function keepPageContext() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function context(...args) {
    const made = getContext.apply(this, args);
    if (made && String(args[0]).startsWith('webgl') && new Error().stack.includes('/vendor/')) {
      window.__pageContext = made;
    }
    return made;
  };
}

function findNoGround() {
  if (!location.protocol.startsWith('http')) return;
  XRFrame.prototype.getHitTestResults = () => [];
}

const kFailures = [
  { name: 'a refused hit-test source', features: kHitTestOnly, faults: [refuseHitTests],
    message: 'ar-tracking', says: /would not track the ground/ },
  { name: 'a page module that does not load', block: '**/js/scene_view.js',
    message: 'ar-module', says: /part of the guide did not load/ },
  { name: 'no WebGL context', faults: [refuseWebGl],
    message: 'ar-webgl', says: /no 3D drawing/ },
  { name: 'a refused camera', faults: [refuseCamera],
    message: 'camera-refused', says: /camera was not allowed/ },
];

for (const { name, features, faults, block, message, says } of kFailures) {
  test(`${name}: no session, the page says why, and the AR scene runs on`, async () => {
    const visit = await newXrPage(browser, { position: kNoZone, features, faults });
    if (block) await visit.context.route(block, (route) => route.abort());
    await visit.open();
    await visit.page.locator('#xr-start').click();

    const shown = visit.page.locator(`[data-message="${message}"]`);
    await shown.waitFor();
    assert.match(await shown.textContent(), says);
    await visit.page.waitForFunction(() => !window.__xrTest.device.activeSession);
    await visit.page.locator('#xr-start').waitFor();

    // The core steps on the window's frames: fixes reach the label, and Back reaches the menu.
    await visit.context.setGeolocation(kChimera2);
    await visit.page.locator('#cell-label', { hasText: kChimera2Cell }).waitFor();
    await visit.page.locator('[data-object="Back button"]').click();
    await visit.page.locator('[data-object="AR button"]').waitFor();
    assert.equal(await shown.count(), 0, 'the message goes with the AR scene');
    assert.deepEqual(visit.problems().filter((problem) => problem.startsWith('page error')), []);
    await visit.close();
  });
}

test('a page module that did not load is loaded again at the next tap', async () => {
  const visit = await newXrPage(browser, { position: kNoZone });
  await visit.context.route('**/js/scene_view.js', (route) => route.abort());
  await visit.open();
  await visit.page.locator('#xr-start').click();
  await visit.page.locator('[data-message="ar-module"]').waitFor();
  await visit.context.unroute('**/js/scene_view.js');
  await visit.tapToStart();
  assert.equal(await visit.page.locator('#messages .message').count(), 0);
  await visit.close();
});

test('a session that finds no ground for 10 s shows how to find it', async () => {
  const visit = await newXrPage(browser, {
    position: kNoZone, features: kHitTestOnly, faults: [findNoGround],
  });
  await visit.open();
  await visit.tapToStart();
  const hint = visit.page.locator('[data-message="no-planes"]');
  await hint.waitFor({ timeout: 15000 });
  assert.match(await hint.textContent(), /Point the phone at the ground/);
  await visit.close();
});

// Restoring it cannot be tried here: the emulated runtime fails for good once the context is lost.
test("a lost drawing context stays out of the app's log", async () => {
  const visit = await newXrPage(browser, { position: kNoZone, faults: [keepPageContext] });
  await visit.open();
  await visit.tapToStart();
  await visit.page.evaluate(() => window.__pageContext.getExtension('WEBGL_lose_context').loseContext());
  await visit.waitForProblem(/THREE\.WebGLRenderer: Context Lost\./);
  assert.deepEqual(visit.lines().filter((line) => /Context Lost/.test(line)), []);
  await visit.close();
});
