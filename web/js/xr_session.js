// The AR view: the immersive AR session and what it tracks, handed to the core each frame, and
// the drawing and sound of what the core holds. A phone starts a camera session only from a tap,
// so the session starts inside a tap's handler: the menu's AR button, or a "Tap to start" screen
// shown whenever the AR scene is on without a session.
import { createAnchors } from './anchors.js';
import { createAxes, yawOf } from './axes.js';
import { watchCompass } from './compass.js';
import { createGround } from './ground.js';
import { createSound } from './sound.js';

const kArScene = 'MainARScene';
const kSessionInit = (root) => ({
  requiredFeatures: ['hit-test'],
  optionalFeatures: ['plane-detection', 'anchors', 'dom-overlay', 'local-floor'],
  domOverlay: { root },
});
// How long the compass gets to give its first reading at the start of a session.
const kCompassWaitMs = 1000;
// After a reset the session is taken to have lost its planes: none are reported for this long,
// then what it tracks counts again, as found anew.
const kReacquireMs = 1000;
// How long a session may go without a plane before the visitor is shown how to find one.
const kNoPlanesHintMs = 10000;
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

// A large target in the middle of the screen, leaving the cell label above and the scene's
// buttons below within reach.
function createTapScreen(onTap) {
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'xr-start';
  button.textContent = 'Tap to start';
  button.hidden = true;
  Object.assign(button.style, {
    position: 'fixed', top: '30%', bottom: '30%', left: '1rem', right: '1rem', zIndex: '10',
    border: '3px solid #ffd400', borderRadius: '0.6rem',
    background: 'rgba(0, 0, 0, 0.8)', color: '#ffffff', font: 'inherit', fontSize: '1.6rem',
    fontWeight: '700',
  });
  button.addEventListener('click', onTap);
  document.body.append(button);
  return button;
}

function showCompassNotice(overlayRoot) {
  const notice = document.createElement('p');
  notice.id = 'xr-compass-notice';
  notice.setAttribute('role', 'status');
  notice.textContent = 'No compass reading: the view is not turned to north.';
  Object.assign(notice.style, {
    margin: '0', padding: '0.3rem 0.6rem', borderRadius: '0.4rem', alignSelf: 'center',
    background: 'rgba(0, 0, 0, 0.75)', fontSize: '0.8rem',
  });
  overlayRoot.append(notice);
  return notice;
}

// The overlay stays above the camera view while the session runs, as the dom-overlay feature
// shows it on a phone (and an emulated runtime puts its canvas above the page).
function liftOverlay(overlayRoot, lifted) {
  Object.assign(overlayRoot.style, lifted
    ? { position: 'fixed', inset: '0', zIndex: '2147483000', background: 'transparent' }
    : { position: '', inset: '', zIndex: '', background: '' });
}

// `supported`: the browser offers immersive AR. `controller`: 'plane' or 'coordinates', whose
// objects are drawn. `alignToCompass`: turn session space so that engine +z is north (the
// coordinates controller). The frame loop hands its step over with runFrames(step, resume):
// step(nowMs) advances the core and returns false once the app quits; resume() puts the loop
// back on the window's frames after a session.
export function createArView({
  app, overlayRoot, messages, supported, controller, alignToCompass,
}) {
  // Loaded ahead of the first session. A load that fails is reported when a session needs it,
  // and tried again at the next.
  let sceneViewModule = null;
  const loadSceneView = () => {
    const loading = import('./scene_view.js');
    loading.catch(() => {
      if (sceneViewModule === loading) sceneViewModule = null;
    });
    sceneViewModule = loading;
    return loading;
  };
  if (supported) loadSceneView();
  const compass = supported && alignToCompass ? watchCompass() : null;
  let sceneView = null;
  const sound = createSound();
  let loop = null;
  let session = null;
  let starting = false;
  let closed = false;
  let endingHere = false;
  let scene = '';
  let compassNoticeShown = false;
  let tracking = null; // per session: space, anchors, axes, hit-test source, alignment state

  const tapScreen = createTapScreen(() => startFromTap());
  const refreshTapScreen = () => {
    tapScreen.hidden = !(supported && !closed && scene === kArScene && !session && !starting);
  };

  const countPlanes = (frame, time) => {
    if (time < tracking.reacquireUntil) return 0;
    if (tracking.planes) return frame.detectedPlanes?.size ?? 0;
    if (tracking.hitTest) return Math.min(1, frame.getHitTestResults(tracking.hitTest).length);
    return 0;
  };

  // Until the compass has answered (or the wait is over) the camera pose is held back, so that
  // nothing is placed in a session space about to turn.
  const aligned = (pose, time) => {
    if (tracking.aligned) return true;
    const heading = compass.latest();
    if (heading !== null) {
      const unturned = createAxes().toSession(pose.transform.position, pose.transform.orientation);
      tracking.axes.setAlignment(heading - yawOf(unturned.rotation));
    } else if (time - tracking.startedAt < kCompassWaitMs) {
      return false;
    } else if (!compassNoticeShown) {
      compassNoticeShown = true;
      tracking.notice = showCompassNotice(overlayRoot);
    }
    tracking.aligned = true;
    return true;
  };

  const hintPlanes = (planes, time) => {
    if (planes > 0) {
      tracking.planesSeenAt = time;
      messages.hide('no-planes');
    } else if (time - (tracking.planesSeenAt ?? tracking.startedAt) >= kNoPlanesHintMs) {
      messages.show('no-planes');
    }
  };

  const onFrame = (time, frame) => {
    // The core's step may end the session, and `tracking` with it.
    const drawn = tracking;
    const { space, axes, anchors, ground } = drawn;
    tracking.startedAt ??= time;
    const pose = frame.getViewerPose(space);
    if (pose && aligned(pose, time)) {
      const { position, rotation } = axes.toSession(pose.transform.position,
                                                    pose.transform.orientation);
      app.setCameraPose(...position, ...rotation);
    }
    const planes = countPlanes(frame, time);
    app.setTrackedPlanes(planes);
    hintPlanes(planes, time);
    ground.update(frame, space, {
      planes: tracking.planes, hitTest: tracking.hitTest,
      viewerHeight: pose ? pose.transform.position.y : null,
    });
    anchors?.update(frame, space);
    if (!loop.step(time)) return;
    // The objects cross from the core, and go to the anchors, only when changed.
    const revision = app.drawablesRevision();
    if (revision !== drawn.drawnRevision || axes.alignment() !== drawn.drawnAlignment) {
      const drawables = app.drawables();
      anchors?.sync(frame, space, drawables);
      drawn.items = drawables.map((drawable) => ({
        ...drawable, ...axes.toXr(drawable.position, drawable.rotation),
      }));
      drawn.drawnRevision = revision;
      drawn.drawnAlignment = axes.alignment();
    }
    sceneView.sync(drawn.items, ground.height());
    if (pose) {
      const { position: p, orientation: q } = pose.transform;
      sound.sync(drawn.items, { position: [p.x, p.y, p.z], rotation: [q.x, q.y, q.z, q.w] });
    }
    sceneView.render();
  };

  // The session may end while it is still being set up: `tracking` is null until then.
  const onEnd = () => {
    sceneView?.setFrameLoop(null);
    sceneView?.clear();
    sound.stopAll();
    tracking?.anchors?.clear();
    tracking?.hitTest?.cancel();
    tracking?.notice?.remove();
    messages.hide('no-planes');
    tracking = null;
    session = null;
    liftOverlay(overlayRoot, false);
    // Ended by the system (the back gesture), not by the app: the visitor pressed back.
    if (!endingHere && app.sceneName() === kArScene) app.backKey();
    endingHere = false;
    loop.resume();
    refreshTapScreen();
  };

  // A failure once the session was granted: the session ends here, the window's frames drive
  // the core again, and the visitor is told what failed.
  const abandon = (message, error) => {
    console.warn(error);
    messages.show(message);
    const granted = session;
    if (!granted) return;
    granted.removeEventListener('end', onEnd);
    endingHere = true;
    onEnd();
    granted.end().catch(() => {});
  };

  // The steps after the grant; `failure.message` tells the visitor what failed, should the step
  // under way fail.
  const setUp = async (failure) => {
    session.addEventListener('end', onEnd, { once: true });
    liftOverlay(overlayRoot, true);
    const spaceType = await session.requestReferenceSpace('local-floor')
      .then(() => 'local-floor', () => 'local');
    failure.message = 'ar-module';
    const module = await (sceneViewModule ?? loadSceneView());
    failure.message = 'ar-webgl';
    sceneView ??= module.createSceneView({ controller });
    failure.message = 'ar-failed';
    const space = await sceneView.start(session, spaceType);
    const planes = offered(session, 'plane-detection', 'detectedPlanes' in XRFrame.prototype);
    failure.message = 'ar-tracking';
    const hitTest = planes ? null : await session.requestHitTestSource({
      space: await session.requestReferenceSpace('viewer'),
    });
    if (!session) return;
    const axes = createAxes();
    tracking = {
      space,
      axes,
      planes,
      hitTest,
      anchors: offered(session, 'anchors', 'createAnchor' in XRFrame.prototype)
        ? createAnchors(app, axes) : null,
      ground: createGround(spaceType === 'local-floor'),
      aligned: !compass,
      startedAt: null,
      planesSeenAt: null,
      reacquireUntil: -Infinity,
      notice: null,
      drawnRevision: null,
      drawnAlignment: null,
      items: [],
    };
    sceneView.setFrameLoop(onFrame);
  };

  const begin = async (request) => {
    try {
      session = await request;
    } catch (error) {
      messages.show(kRefusals[error?.name] ?? 'ar-unsupported');
      return;
    }
    const failure = { message: 'ar-failed' };
    await setUp(failure).then(() => kStartFailures.forEach(messages.hide),
                              (error) => abandon(failure.message, error));
  };

  // Call inside the tap's own event handler: the browser starts the camera session only there.
  function startFromTap() {
    if (!supported || closed || session || starting) return;
    starting = true;
    refreshTapScreen();
    let request;
    try {
      request = navigator.xr.requestSession('immersive-ar', kSessionInit(overlayRoot));
    } catch (error) {
      request = Promise.reject(error);
    }
    begin(request).finally(() => {
      starting = false;
      refreshTapScreen();
    });
  }

  function end() {
    if (!session) return;
    endingHere = true;
    session.end();
  }

  return {
    startFromTap,
    // The app quit: no more AR in this page.
    close() {
      closed = true;
      refreshTapScreen();
      end();
    },
    running: () => session !== null,
    runFrames(step, resume) {
      loop = { step, resume };
    },
    // The current scene, after every UI change: leaving the AR scene ends the session.
    sceneChanged(name) {
      if (scene === kArScene && name !== kArScene) end();
      scene = name;
      refreshTapScreen();
    },
    // The core reset the AR session: the planes it was told of are gone until found again.
    sessionReset() {
      if (tracking) tracking.reacquireUntil = performance.now() + kReacquireMs;
    },
  };
}
