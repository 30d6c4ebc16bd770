// The sensor view, on an Android-like and an iOS-like browser without WebXR: a tap starts the
// camera and the motion sensors, each site's object is drawn over the camera's picture where the
// phone's heading puts it, and every refusal or missing sensor says so on the page while the
// location, the geofence and the cell label go on.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { assertLines, kSite, startBrowser } from '../harness/browser.mjs';
import { placeholderColour } from '../harness/core.mjs';
import { newSensorPage } from '../harness/sensor_harness.mjs';
import { colourRegion, screenChange } from '../harness/xr_harness.mjs';

const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };
const kReset = 'ARSessionConfig: Session Resetted';
// A busy machine draws few frames a second: the lines get this long to appear.
const kSlow = 30000; // ms

// Each stop is 8 m west of its site, inside the site's zone: facing east, the phone tilted a
// little down, the visitor has the site ahead of them with either controller.
const kWalk = [
  { site: 'Chimera2', at: { latitude: 44.499138, longitude: 11.286234, accuracy: 5 } },
  { site: 'Chimera3', at: { latitude: 44.496117, longitude: 11.277806, accuracy: 5 } },
  { site: 'Chimera', at: { latitude: 44.504227, longitude: 11.29057, accuracy: 5 } },
];
// The plane controller places in front of the camera, which stands at the session's origin (the
// 8 m along the tilted view, the height along the camera's up); the coordinates controller at the
// site, as the map stands when the camera got there.
const kPlaced = {
  plane: (site) => `ARobjPlacement: Obj ${site} placed at (0.0, -1.9, 7.5) with anchor ${site} (clone) <anchor>`,
  coordinates: (site) => new RegExp(`^ARobjPlacement: Obj ${site} placed at \\(-?\\d+\\.\\d, -?\\d+\\.\\d, -?\\d+\\.\\d\\) with anchor ${site} \\(clone\\) <anchor>$`),
};

// The emulation's own messages (the orientation override's, the software GPU's), not the page's.
const kEmulationNoise = [/A reload is required so that the existing/, /GL Driver Message/];
const pageProblems = (visit) =>
  visit.problems().filter((problem) => !kEmulationNoise.some((noise) => noise.test(problem)));

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

async function startOutside(options) {
  const visit = await newSensorPage(browser, { position: kNoZone, heading: 90, tilt: 10, ...options });
  await visit.open();
  await visit.page.locator('#xr-start').waitFor();
  await visit.waitForLine(/^LocationService: Location: /, kSlow);
  await visit.tapToStart();
  return visit;
}

// The scene alone, without the camera's moving picture.
async function sceneShot(visit) {
  await visit.hideCamera(true);
  const shot = await visit.page.screenshot();
  await visit.hideCamera(false);
  return shot;
}

async function walkTo(visit, position, line) {
  await visit.context.setGeolocation(position);
  await visit.waitForLine(line, kSlow);
  // The frame that logged the line drew it too: the next two frames are on screen.
  await visit.page.evaluate(() => new Promise((done) => {
    requestAnimationFrame(() => requestAnimationFrame(done));
  }));
  return sceneShot(visit);
}

const placementLines = (visit) => visit.lines().filter((line) =>
  line.startsWith('ARobjPlacement: ') && !line.startsWith('ARobjPlacement: Audio') &&
  !line.startsWith('ARobjPlacement: Floating'));

for (const phone of ['android', 'ios']) {
  for (const controller of ['plane', 'coordinates']) {
    test(`${phone}, ${controller} controller: a walk of three zones draws each object ahead, over the camera's picture`, async () => {
      const visit = await startOutside({ phone, query: `?controller=${controller}` });
      if (phone === 'ios') {
        assert.deepEqual(await visit.page.evaluate(() => window.__sensorTest.asked),
                         [{ activeTap: true }]);
      }
      assert.equal(await visit.page.locator('#xr-start').isHidden(), true);
      const empty = await sceneShot(visit);
      const withCamera = await visit.page.screenshot();
      const picture = await screenChange(visit.context, empty, withCamera);
      assert.ok(picture.changed > 0.5 * 1082 * 2402, `the camera's picture fills the screen: ${JSON.stringify(picture)}`);

      let before = null;
      for (const { site, at } of kWalk) {
        visit.forgetLines();
        const placed = kPlaced[controller](site);
        const drawn = await walkTo(visit, at, placed);
        assertLines(placementLines(visit),
                    [placed, ...(before ? [`ARobjPlacement: obj ${before} (clone) destroyed`] : [])]);
        // Its colour, which the camera's green pattern does not have, in the middle of the view.
        const { share, box } = await colourRegion(visit.context, drawn, placeholderColour(site));
        assert.ok(share > 0.002, `${site} drawn: ${share} of the view`);
        const centre = (box.left + box.right) / 2;
        assert.ok(centre > 0.4 && centre < 0.6, `${site} ahead: ${JSON.stringify(box)}`);
        before = site;
      }
      const gone = await walkTo(visit, kNoZone, `ARobjPlacement: obj ${before} (clone) destroyed`);
      assert.equal((await screenChange(visit.context, empty, gone)).changed, 0);
      assert.equal(await visit.page.locator('#ar-message').isHidden(), true);
      assert.equal(await visit.page.locator('#xr-compass-notice').count(), 0);
      assert.deepEqual(pageProblems(visit), []);
      await visit.close();
    });
  }

  test(`${phone}: facing west, the visitor does not see the site east of them`, async () => {
    const visit = await startOutside({ phone, heading: 270, query: '?controller=coordinates' });
    const empty = await sceneShot(visit);
    const [{ site, at }] = kWalk;
    const drawn = await walkTo(visit, at, kPlaced.coordinates(site));
    assert.equal((await screenChange(visit.context, empty, drawn)).changed, 0);
    assert.deepEqual(pageProblems(visit), []);
    await visit.close();
  });
}

test('Reset loses the ground and finds it again; Back ends the view and its camera', async () => {
  const visit = await startOutside({ phone: 'android' });
  const [{ site, at }] = kWalk;
  await walkTo(visit, at, kPlaced.plane(site));
  visit.forgetLines();
  await visit.page.locator('[data-object="Reset button"]').click();
  await visit.waitForLine(kReset, kSlow);
  const resetAt = Date.now();
  await visit.waitForLine(kPlaced.plane(site), kSlow);
  assert.ok(Date.now() - resetAt >= 800, `placed again ${Date.now() - resetAt} ms after the reset`);

  await visit.page.locator('[data-object="Back button"]').click();
  await visit.page.locator('[data-object="AR button"]').waitFor();
  assert.equal(await visit.page.locator('#sensor-view').count(), 0);
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});

test("a site's sound plays at its object, as in the WebXR view", async () => {
  const visit = await startOutside({ phone: 'ios' });
  assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()), []);
  await visit.context.setGeolocation(kSite);
  await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /, kSlow);
  await visit.page.waitForFunction(() => window.__sitewalkSound.panners().length > 0);
  assert.deepEqual(await visit.page.evaluate(() => window.__sitewalkSound.panners()), [
    { template: 'SerpentePietra', distanceModel: 'linear', refDistance: 1.5, maxDistance: 40 },
  ]);
  await visit.close();
});

test('a hidden page lets the camera go, and takes it again once shown', async () => {
  const visit = await startOutside({ phone: 'android' });
  const setHidden = (hidden) => visit.page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const live = () => visit.page.evaluate(() => {
    const stream = document.querySelector('#sensor-view video').srcObject;
    return stream?.getVideoTracks().some((track) => track.readyState === 'live') ?? false;
  });
  assert.equal(await live(), true);
  await setHidden(true);
  assert.equal(await live(), false);
  await setHidden(false);
  await visit.page.waitForFunction(() => document.querySelector('#sensor-view video').readyState >= 2);
  assert.equal(await live(), true);
  assert.deepEqual(pageProblems(visit), []);
  await visit.close();
});

// Runs in the page before its own code: a browser that offers immersive AR but has no camera,
// whose address asks for the sensor view.
function immersiveWithoutCamera() {
  Object.defineProperty(navigator, 'xr', {
    configurable: true, value: { isSessionSupported: async () => true },
  });
  Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: undefined });
}

// Runs in the page before its own code: a browser that gives no WebGL context.
function withoutWebGl() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function context(kind, ...rest) {
    return kind.startsWith('webgl') ? null : getContext.call(this, kind, ...rest);
  };
}

const kFailures = [
  { what: 'the camera refused (Chrome)', phone: 'android', options: { camera: false },
    message: /^The camera is not allowed, .* Allow it in the site settings .*Camera, then tap again\.$/,
    retry: true },
  { what: 'the camera refused (Safari)', phone: 'ios', options: { camera: false },
    message: /^The camera is not allowed, .* Allow it in Settings > Safari > Camera, then tap again\.$/,
    retry: true },
  { what: 'no camera, with the sensor view asked for by the address', phone: 'android',
    options: { query: '?view=sensors' }, initScript: immersiveWithoutCamera,
    message: /^This device has no camera the AR view can open\.$/, retry: true },
  { what: 'the motion sensors refused (Safari)', phone: 'ios', options: { motion: 'denied' },
    message: /^The motion sensors are not allowed, .* Allow them in Settings > Safari > Motion & Orientation Access, then tap again\.$/,
    retry: true },
  { what: 'no WebGL to draw with', phone: 'android', options: {}, initScript: withoutWebGl,
    message: /^This browser cannot draw the AR view\. The walk goes on/, retry: true,
    problems: [/^error: .*Error creating WebGL context/] },
  { what: 'no orientation reading', phone: 'android', options: { orientation: false },
    message: /^No motion sensor reading: the view does not turn with the phone\./, retry: false },
];

for (const { what, phone, options, initScript, message, retry, problems = [] } of kFailures) {
  test(`${phone}, ${what}: the page says so, and the location and the cell go on`, async () => {
    const visit = await newSensorPage(browser, { phone, position: kNoZone, ...options });
    if (initScript) await visit.context.addInitScript(initScript);
    await visit.open();
    await visit.page.locator('#xr-start').click();
    const shown = visit.page.locator('#ar-message');
    await shown.waitFor();
    assert.match(await shown.textContent(), message);
    // A refusal leaves the tap screen for another try; a phone without sensors keeps the view.
    assert.equal(await visit.page.locator('#xr-start').isVisible(), retry);
    assert.equal(await visit.page.locator('#sensor-view').count(), retry ? 0 : 1);

    visit.forgetLines();
    await visit.context.setGeolocation(kWalk[0].at);
    await visit.waitForLine('LocationService: Location: Lat44.49914 Lon: 11.28623', kSlow);
    await visit.page.locator('#cell-label', { hasText: '477fd4177c' }).waitFor();
    // What the browser itself says of the failure, and nothing else.
    assert.deepEqual(pageProblems(visit).filter((line) => !problems.some((known) => known.test(line))),
                     []);
    await visit.close();
  });
}
