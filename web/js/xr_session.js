// The WebXR kind of AR view: an immersive AR session whose runtime tracks the camera, the planes
// and the anchors. Its life: the session asked for within a tap and set up once granted (start),
// its frames (xr_frame.js), and its end, by the app, by the system or on a failure (end).
import { createAnchors } from './anchors.js';
import { createAxes } from './axes.js';
import { watchCompass } from './compass.js';
import { createGround } from './ground.js';
import { createXrFrames } from './xr_frame.js';

const kSessionInit = (root) => ({
  requiredFeatures: ['hit-test'],
  optionalFeatures: ['plane-detection', 'anchors', 'dom-overlay', 'local-floor'],
  domOverlay: { root },
});
// A refused session request, by the error's name: the camera refused, or anything else.
const kRefusals = { NotAllowedError: 'camera-refused', SecurityError: 'camera-refused' };
// What an earlier start said went wrong, gone once a session runs.
const kStartFailures = ['camera-refused', 'ar-unsupported', 'ar-module', 'ar-webgl', 'ar-tracking',
                        'ar-failed'];

// Whether the session runs with `feature`; a browser that does not list its enabled features is
// taken to have what its frames offer.
function offered(session, feature, fallback) {
  return session.enabledFeatures ? session.enabledFeatures.includes(feature) : fallback;
}

// Asked for inside the tap's own event handler: the browser starts the camera session only there.
function requestSession(overlayRoot) {
  try {
    return navigator.xr.requestSession('immersive-ar', kSessionInit(overlayRoot));
  } catch (error) {
    return Promise.reject(error);
  }
}

// The granted session's drawing and what it tracks with; `failure.message` tells the visitor
// what failed, should the step under way fail.
async function setUpTracking(host, session, failure) {
  const spaceType = await session.requestReferenceSpace('local-floor')
    .then(() => 'local-floor', () => 'local');
  failure.message = 'ar-module';
  const module = await host.sceneViewModule();
  failure.message = 'ar-webgl';
  const sceneView = host.sceneView(module, { immersive: true });
  failure.message = 'ar-failed';
  const space = await sceneView.start(session, spaceType);
  const planes = offered(session, 'plane-detection', 'detectedPlanes' in XRFrame.prototype);
  failure.message = 'ar-tracking';
  const hitTest = planes ? null : await session.requestHitTestSource({
    space: await session.requestReferenceSpace('viewer'),
  });
  const axes = createAxes();
  return {
    sceneView,
    space,
    axes,
    planes,
    hitTest,
    anchors: offered(session, 'anchors', 'createAnchor' in XRFrame.prototype)
      ? createAnchors(host.app, axes) : null,
    ground: createGround(spaceType === 'local-floor'),
  };
}

// `host`: what the AR view gives every kind of session (ar_view.js).
export function createXrSource(host) {
  const { overlayRoot, messages } = host;
  const compass = host.alignToCompass ? watchCompass() : null;
  // Said once for the page, for the session it is found in: a compass that did not answer will
  // not at the next session either.
  let compassNoticeShown = false;

  function start() {
    let session = null;
    let tracking = null;
    let ending = false; // the app ends the session, rather than the system
    let ended = false;
    let notice = null;
    const compassMissing = () => {
      if (compassNoticeShown) return;
      compassNoticeShown = true;
      notice = host.showCompassNotice();
    };

    // The session may end while it is still being set up: `tracking` is null until then.
    const onEnd = () => {
      ended = true;
      tracking?.anchors?.clear();
      tracking?.hitTest?.cancel();
      notice?.remove();
      messages.hide('no-planes');
      host.ended(!ending);
    };

    // A failure once the session was granted: the session ends here, the window's frames drive
    // the core again, and the visitor is told what failed.
    const abandon = (message, error) => {
      console.warn(error);
      messages.show(message);
      if (ended) return;
      session.removeEventListener('end', onEnd);
      ending = true;
      onEnd();
      session.end().catch(() => {});
    };

    const begin = async () => {
      try {
        session = await requestSession(overlayRoot);
      } catch (error) {
        messages.show(kRefusals[error?.name] ?? 'ar-unsupported');
        return false;
      }
      host.framesBegun();
      session.addEventListener('end', onEnd, { once: true });
      if (ending) {
        session.end();
        return false;
      }
      host.lift(true);
      const failure = { message: 'ar-failed' };
      try {
        tracking = await setUpTracking(host, session, failure);
      } catch (error) {
        abandon(failure.message, error);
        return false;
      }
      kStartFailures.forEach(messages.hide);
      if (ended) return false;
      const onFrame = createXrFrames(host, { ...tracking, compass, compassMissing });
      tracking.sceneView.setFrameLoop(onFrame);
      return true;
    };

    return {
      ready: begin(),
      end() {
        if (ending) return;
        ending = true;
        session?.end();
      },
    };
  }

  return { start };
}
