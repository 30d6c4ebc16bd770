// What the sensor view's tests share: a phone browser without WebXR, Android-like (orientation
// events, absolute ones beside them) or iOS-like (the motion sensors asked for within a tap, a
// compass heading in each event, an alpha relative to the start, no absolute events), its fake
// camera's moving test pattern (or a camera refused), and the direction the phone faces.
import { emulateCompass } from './xr_harness.mjs';

const kSensors = ['accelerometer', 'gyroscope', 'magnetometer'];

// Runs in the page before its own code: no immersive AR at all.
function withoutXr() {
  delete Navigator.prototype.xr;
}

// Runs in the page before its own code: what Safari on an iPhone has and lacks. `motion` is the
// visitor's answer to the motion sensors' prompt, given only within a tap, as Safari does.
function iosLike({ motion }) {
  delete Window.prototype.ondeviceorientationabsolute;
  const proto = DeviceOrientationEvent.prototype;
  const nativeAlpha = Object.getOwnPropertyDescriptor(proto, 'alpha').get;
  let startAlpha = null;
  Object.defineProperty(proto, 'alpha', {
    configurable: true,
    get() {
      const alpha = nativeAlpha.call(this);
      if (alpha === null) return null;
      startAlpha ??= alpha;
      return (alpha - startAlpha + 360) % 360;
    },
  });
  Object.defineProperty(proto, 'webkitCompassHeading', {
    configurable: true,
    get() {
      const alpha = nativeAlpha.call(this);
      return alpha === null ? null : (360 - alpha) % 360;
    },
  });
  const asked = [];
  window.__sensorTest = { asked };
  DeviceOrientationEvent.requestPermission = () => {
    const activeTap = navigator.userActivation.isActive;
    asked.push({ activeTap });
    return activeTap ? Promise.resolve(motion)
      : Promise.reject(new DOMException('Requesting device orientation or motion access ' +
                                        'requires a user gesture', 'NotAllowedError'));
  };
}

// Sets the camera's permission of the page's context to "denied", as a visitor's refusal does
// (the context's permission list leaves it to a prompt no one answers). It lasts while the
// browser session that set it stays open, so that one is left open.
async function denyCamera(browser, context, page) {
  const pageSession = await context.newCDPSession(page);
  const { targetInfo } = await pageSession.send('Target.getTargetInfo');
  const browserSession = await browser.newBrowserCDPSession();
  await browserSession.send('Browser.setPermission', {
    permission: { name: 'camera' }, setting: 'denied', browserContextId: targetInfo.browserContextId,
  });
  await pageSession.detach();
}

// Prepares a page of `browser` (the shared harness) for the sensor view, before it opens: the
// `phone` ('android' or 'ios'), facing `heading` degrees clockwise from north, upright but for a
// `tilt` down (degrees), with its motion sensors answering (`orientation`) and allowed
// (`motion`), the `camera` allowed, the notice accepted and the visitor at `position`.
export async function newSensorPage(harness, {
  phone, heading = 0, tilt = 0, orientation = true, motion = 'granted', camera = true, position,
  query = '',
}) {
  const initScripts = [withoutXr, () => localStorage.setItem('sitewalk.disclaimerAccept', '1')];
  if (phone === 'ios') initScripts.push([iosLike, { motion }]);
  const visit = await harness.newPage({ initScripts, query });
  await visit.context.grantPermissions(['geolocation', ...kSensors, ...(camera ? ['camera'] : [])]);
  if (!camera) await denyCamera(harness.browser, visit.context, visit.page);
  if (position) await visit.context.setGeolocation(position);
  const cdp = await visit.context.newCDPSession(visit.page);
  if (orientation && phone === 'android') await emulateCompass(cdp, heading);
  return {
    ...visit,
    // Opens the page; the relative readings start once it is there (before, they are lost).
    async open() {
      await visit.open();
      if (!orientation) return;
      // Android's relative alpha, like iOS's, counts from where the phone pointed at the start.
      const alpha = phone === 'ios' ? (360 - heading) % 360 : 0;
      await cdp.send('DeviceOrientation.setDeviceOrientationOverride',
                     { alpha, beta: 90 - tilt, gamma: 0 });
    },
    // The "Tap to start" screen, tapped; resolves once the camera's picture plays behind the
    // scene.
    async tapToStart() {
      await visit.page.locator('#xr-start').click();
      await visit.page.waitForFunction(() => {
        const video = document.querySelector('#sensor-view video');
        return video && video.readyState >= 2 && document.querySelector('canvas[data-engine]');
      });
    },
    // Hides the camera's picture, whose pattern moves, and the labels, which change from cell to
    // cell, so that screenshots show the scene alone.
    hideCamera: (hidden) => visit.page.evaluate((value) => {
      for (const shown of [document.querySelector('#sensor-view video'), document.getElementById('labels')]) {
        shown.style.visibility = value ? 'hidden' : '';
      }
    }, hidden),
  };
}
