// What the AR view's tests share: an emulated phone AR runtime installed in the page before its
// own code (a WebXR runtime written in JavaScript, in a synthetic room served from the test's own
// routes, never from the site), an emulated compass, the visitor's position, and the reading of
// what the view draws from screenshots.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const modulesDir = resolve(dirname(fileURLToPath(import.meta.url)), '../node_modules');
const semDir = join(modulesDir, '@iwer/sem/build/es');
const kRuntime = readFileSync(join(modulesDir, 'iwer/build/iwer.min.js'), 'utf8');
const kRoom = readdirSync(semDir).find((name) => name.startsWith('living_room-'));
const kRoutes = '/__xr-test/';

// A phone: one camera view, immersive AR only, the features the page asks for.
const kPhoneDevice = {
  name: 'Phone',
  controllerConfig: undefined,
  supportedSessionModes: ['inline', 'immersive-ar'],
  supportedFeatures: ['viewer', 'local', 'local-floor', 'hit-test', 'plane-detection', 'anchors',
                      'dom-overlay'],
  supportedFrameRates: [60],
  isSystemKeyboardSupported: false,
  internalNominalFrameRate: 60,
  environmentBlendModes: { 'immersive-ar': 'alpha-blend' },
  interactionMode: 'screen-space',
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) ' +
             'Chrome/126.0.0.0 Mobile Safari/537.36',
};

// Runs in the page, after the runtime's script: the device replaces the browser's WebXR, and the
// room loads from the test routes. Every requestSession is recorded with whether a tap was active.
function installDevice({ device, features, routes, room }) {
  // Init scripts also run in the blank document a new page starts with.
  if (!location.protocol.startsWith('http')) return;
  const xrDevice = new window.IWER.XRDevice({ ...device, supportedFeatures: features },
                                            { stereoEnabled: false, fovy: 1.1 });
  xrDevice.installRuntime({ forceInstall: true });
  xrDevice.position.set(0, 1.5, 0);
  const requests = [];
  const requestSession = navigator.xr.requestSession.bind(navigator.xr);
  navigator.xr.requestSession = (mode, init) => {
    requests.push({ mode, init: { ...init, domOverlay: init.domOverlay && { root: init.domOverlay.root.id } },
                    activeTap: navigator.userActivation.isActive });
    return requestSession(mode, init);
  };
  window.__xrTest = {
    device: xrDevice,
    requests,
    ready: import(`${routes}sem/index.js`).then(async ({ SyntheticEnvironmentModule }) => {
      xrDevice.installSEM(SyntheticEnvironmentModule);
      xrDevice.sem.loadEnvironment((await import(`${routes}sem/${room}`)).default);
    }),
  };
}

// The room's modules import the runtime by its package name: here it is the page's global.
const kRuntimeModule = 'const { XRRigidTransform, XRSemanticLabels, NativePlane, NativeMesh } = ' +
                       'window.IWER;\nexport { XRRigidTransform, XRSemanticLabels, NativePlane, NativeMesh };\n';

async function routeXr(context) {
  await context.route(`**${kRoutes}**`, (route) => {
    const path = new URL(route.request().url()).pathname.slice(kRoutes.length);
    const body = path === 'runtime.js' ? kRuntimeModule
      : readFileSync(join(semDir, path.slice('sem/'.length)), 'utf8')
        .replaceAll(/from\s*'iwer'/g, `from '${kRoutes}runtime.js'`);
    route.fulfill({ contentType: 'text/javascript', body });
  });
}

// The device's orientation for the emulated compass: the phone upright, its camera facing
// `heading` degrees clockwise from north (alpha counts the other way).
function uprightQuaternion(heading) {
  const half = (degrees) => (degrees * Math.PI) / 360;
  const [az, bz] = [Math.sin(half(-heading)), Math.cos(half(-heading))];
  const [ax, bx] = [Math.sin(half(90)), Math.cos(half(90))];
  // Rz(alpha) then Rx(beta = 90).
  return { x: bz * ax, y: az * ax, z: az * bx, w: bz * bx };
}

// The emulated compass of the page of `cdp`: the phone upright, facing `heading`; on before the
// page listens, or its first reading is lost.
export async function emulateCompass(cdp, heading) {
  await cdp.send('Emulation.setSensorOverrideEnabled',
                 { enabled: true, type: 'absolute-orientation' });
  await cdp.send('Emulation.setSensorOverrideReadings', {
    type: 'absolute-orientation', reading: { quaternion: uprightQuaternion(heading) },
  });
}

// Prepares a page of `browser` (the shared harness) for the AR view, before it opens:
// `features` the runtime offers, a compass `heading` (degrees; null: no compass reading), the
// notice already accepted (`accepted`), the visitor at `position`, and `faults`: functions run
// in the page once the runtime is in place, to break it.
export async function newXrPage(browser, {
  features = kPhoneDevice.supportedFeatures, heading = null, accepted = true, position,
  query = '', grant = true, faults = [],
} = {}) {
  // Named, so that a profile of the page tells the runtime's time from the page's own.
  const initScripts = [{
    content: `${kRuntime}\n(${installDevice})(${JSON.stringify({
      device: kPhoneDevice, features, routes: kRoutes, room: kRoom,
    })});\n//# sourceURL=${kRoutes}runtime-install.js`,
  }];
  if (accepted) {
    initScripts.push(() => localStorage.setItem('sitewalk.disclaimerAccept', '1'));
  }
  initScripts.push(...faults);
  const visit = await browser.newPage({ grant, initScripts, query });
  await routeXr(visit.context);
  if (position) await visit.context.setGeolocation(position);
  const cdp = await visit.context.newCDPSession(visit.page);
  if (heading !== null) {
    await visit.context.grantPermissions(
      ['geolocation', 'accelerometer', 'gyroscope', 'magnetometer']);
    await emulateCompass(cdp, heading);
  }
  return {
    ...visit,
    // Opens the page and waits for the room to be loaded into the runtime.
    async open() {
      await visit.open();
      await visit.page.waitForFunction(() => window.__xrTest?.ready.then(() => true));
    },
    requests: () => visit.page.evaluate(() => window.__xrTest.requests),
    // The "Tap to start" screen, tapped; resolves once the session delivers frames.
    async tapToStart() {
      await visit.page.locator('#xr-start').click();
      await waitForSession(visit.page);
    },
    sessionRunning: () => visit.page.evaluate(() => !!window.__xrTest.device.activeSession),
    // Ends the session from outside the page, as the system's back gesture does.
    endFromSystem: () => visit.page.evaluate(() => window.__xrTest.device.activeSession.end()),
  };
}

export async function waitForSession(page) {
  await page.waitForFunction(() => window.__xrTest.device.activeSession &&
                                   document.querySelector('canvas[data-engine]'));
  // The runtime's first frames see its default pose: let a few pass.
  await sessionFrames(page, 20);
}

// Resolves once the running session has delivered `count` more frames, the last of them at least
// `spanningMs` of the session's clock after the first: what the page did in those frames is drawn.
export function sessionFrames(page, count, spanningMs = 0) {
  return page.evaluate(([count, spanningMs]) => new Promise((resolve) => {
    const session = window.__xrTest.device.activeSession;
    let first = null;
    let seen = 0;
    const frame = (time) => {
      first ??= time;
      seen += 1;
      if (seen >= count && time - first >= spanningMs) resolve();
      else session.requestAnimationFrame(frame);
    };
    session.requestAnimationFrame(frame);
  }), [count, spanningMs]);
}

// What changed on screen between two screenshots (PNG buffers), decoded in a blank page of
// `context`: the number of changed pixels and their share of the screen, their centre as a
// fraction of the width, the box around them (`left`, `top`, `right`, `bottom` as fractions of
// the width and height; null when nothing changed), and the hue (degrees) of their mean colour
// within the middle third of the screen.
export async function screenChange(context, before, after) {
  return inBlankPage(context, [before, after], ([one, two]) => {
    const { width, height } = one;
    let changed = 0;
    let sumX = 0;
    const box = { left: width, top: height, right: -1, bottom: -1 };
    const mean = [0, 0, 0, 0];
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        const d = Math.abs(one.data[i] - two.data[i]) + Math.abs(one.data[i + 1] - two.data[i + 1]) +
                  Math.abs(one.data[i + 2] - two.data[i + 2]);
        if (d < 60) continue;
        changed += 1;
        sumX += x;
        box.left = Math.min(box.left, x);
        box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y);
        box.bottom = Math.max(box.bottom, y);
        if (x > width / 3 && x < (2 * width) / 3 && y > height / 3 && y < (2 * height) / 3) {
          for (let c = 0; c < 3; ++c) mean[c] += two.data[i + c];
          mean[3] += 1;
        }
      }
    }
    const [r, g, bl] = mean.slice(0, 3).map((v) => v / Math.max(1, mean[3]));
    const max = Math.max(r, g, bl);
    const min = Math.min(r, g, bl);
    let hue = 0;
    if (max > min) {
      if (max === r) hue = (60 * (g - bl)) / (max - min);
      else if (max === g) hue = 120 + (60 * (bl - r)) / (max - min);
      else hue = 240 + (60 * (r - g)) / (max - min);
    }
    return {
      changed,
      share: changed / (width * height),
      centreX: changed ? sumX / changed / width : null,
      box: changed ? { left: box.left / width, top: box.top / height,
                       right: (box.right + 1) / width, bottom: (box.bottom + 1) / height } : null,
      middlePixels: mean[3],
      hue: (hue + 360) % 360,
    };
  });
}

// What `analyse(images, ...args)` returns, run in a blank page of `context` with each screenshot
// of `shots` (PNG buffers) decoded there into its ImageData; `analyse` brings everything it uses.
async function inBlankPage(context, shots, analyse, args = []) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([pngs, source, rest]) => {
      const decode = async (base64) => {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context2d = canvas.getContext('2d');
        context2d.drawImage(image, 0, 0);
        return context2d.getImageData(0, 0, image.width, image.height);
      };
      const images = await Promise.all(pngs.map(decode));
      return new Function(`return (${source});`)()(images, ...rest);
    }, [shots.map((shot) => shot.toString('base64')), analyse.toString(), args]);
  } finally {
    await page.close();
  }
}

// The hue (degrees) of a 0xRRGGBB colour.
export function hueOf(colour) {
  const [r, g, b] = [(colour >> 16) & 255, (colour >> 8) & 255, colour & 255];
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (max === min) return 0;
  const hue = max === r ? (60 * (g - b)) / (max - min)
    : max === g ? 120 + (60 * (b - r)) / (max - min) : 240 + (60 * (r - g)) / (max - min);
  return (hue + 360) % 360;
}

export const hueDistance = (a, b) => Math.min(Math.abs(a - b), 360 - Math.abs(a - b));

// The pixels of a screenshot (PNG buffer) that show an object of `colour` (0xRRGGBB) under the
// view's light: of its hue, within `tolerance` degrees, and clearly coloured, which neither the
// grey room, the labels nor the overlay's buttons are. Their share of the screen and the box
// around them as fractions of the width and height (null when there are none).
export async function colourRegion(context, shot, colour, tolerance = 25) {
  return inBlankPage(context, [shot], ([{ data, width, height }], wanted, within) => {
    let count = 0;
    const box = { left: width, top: height, right: -1, bottom: -1 };
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
        const max = Math.max(r, g, b);
        const min = Math.min(r, g, b);
        if (max < 25 || (max - min) < 0.2 * max || max - min < 12) continue;
        let hue = max === r ? (60 * (g - b)) / (max - min)
          : max === g ? 120 + (60 * (b - r)) / (max - min) : 240 + (60 * (r - g)) / (max - min);
        hue = (hue + 360) % 360;
        const off = Math.abs(hue - wanted);
        if (Math.min(off, 360 - off) > within) continue;
        count += 1;
        box.left = Math.min(box.left, x);
        box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y);
        box.bottom = Math.max(box.bottom, y);
      }
    }
    return {
      share: count / (width * height),
      box: count ? { left: box.left / width, top: box.top / height,
                     right: (box.right + 1) / width, bottom: (box.bottom + 1) / height } : null,
    };
  }, [hueOf(colour), tolerance]);
}

// Resolves once the session has delivered `count` more frames, so that what the page drew for the
// latest state is on screen.
export function framesPass(page, count = 3) {
  return page.evaluate((frames) => new Promise((done) => {
    const session = window.__xrTest.device.activeSession;
    let left = frames;
    const tick = () => (--left > 0 ? session.requestAnimationFrame(tick) : done());
    session.requestAnimationFrame(tick);
  }), count);
}
