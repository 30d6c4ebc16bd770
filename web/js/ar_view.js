// The AR view: a session of the kind this browser runs, what it tracks handed to the core each
// frame, and the drawing and sound of what the core holds, which every kind shares. The kinds
// differ only in where the camera pose and the picture behind the scene come from: an immersive
// WebXR session, or the camera's video turned by the motion sensors. A phone opens the camera
// only from a tap, so a session starts inside a tap's handler: the menu's AR button, or a "Tap to
// start" screen shown whenever the AR scene is on without a session.
import { createSensorSource } from './sensor_session.js';
import { createSound } from './sound.js';
import { createXrSource } from './xr_session.js';

// After a reset the session is taken to have lost its planes: none are reported for this long,
// then what it tracks counts again, as found anew.
const kReacquireMs = 1000;
const kSources = { webxr: createXrSource, sensors: createSensorSource };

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

// Why the view cannot start or cannot turn, and what to do about it: just above the tap screen,
// over the scene while a session runs.
function createMessage() {
  const message = document.createElement('p');
  message.id = 'ar-message';
  message.setAttribute('role', 'alert');
  message.hidden = true;
  Object.assign(message.style, {
    position: 'fixed', left: '1rem', right: '1rem', bottom: 'calc(70% + 0.5rem)',
    zIndex: '2147483001', margin: '0', padding: '0.5rem 0.8rem', borderRadius: '0.4rem',
    background: 'rgba(0, 0, 0, 0.85)', border: '2px solid #ffd400', fontSize: '0.9rem',
  });
  document.body.append(message);
  return message;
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
  // Just above the scene's buttons, whose place at the bottom it keeps.
  notice.style.marginTop = 'auto';
  overlayRoot.insertBefore(notice, overlayRoot.querySelector('#buttons'));
  return notice;
}

// The overlay stays above the camera view while the session runs, as the dom-overlay feature
// shows it on a phone (and an emulated runtime puts its canvas above the page).
function liftOverlay(overlayRoot, lifted) {
  Object.assign(overlayRoot.style, lifted
    ? { position: 'fixed', inset: '0', zIndex: '2147483000', background: 'transparent' }
    : { position: '', inset: '', zIndex: '', background: '' });
}

// `exchange`: the app's frame exchange (frame_exchange.js). `view`: 'webxr', 'sensors', or null
// where the browser offers neither. `controller`: the core's controller ({name, atCoordinates})
// whose objects are drawn. `alignToCompass`: turn session space so that engine +z is north (the
// coordinates controller). `arScene`: the AR scene's name, the scene a session belongs to. The
// frame loop hands its step over with runFrames(step, resume): step(nowMs) advances the core and
// returns false once the app quits; resume() puts the loop back on the window's frames after a
// session.
export function createArView({
  app, exchange, overlayRoot, messages, view, controller, alignToCompass, arScene,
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
  if (view) loadSceneView();
  let sceneView = null;
  const sound = createSound();
  let loop = null;
  let session = null; // { ready: Promise<boolean>, end() } from the tap on
  let framing = false;
  let closed = false;
  let scene = '';
  let reacquireUntil = -Infinity;
  // What was last drawn: the core's drawables as of their revision, in the drawing's axes as
  // turned then.
  let drawn = null;
  const message = createMessage();

  const tapScreen = createTapScreen(() => startFromTap());
  const refreshTapScreen = () => {
    tapScreen.hidden = !(view && !closed && scene === arScene && !session);
  };

  // What a session of either kind is given.
  const host = {
    app,
    exchange,
    overlayRoot,
    messages,
    alignToCompass,
    // The drawing's module, and the drawing made from it once for the page.
    sceneViewModule: () => sceneViewModule ?? loadSceneView(),
    sceneView: (module, { immersive }) =>
      (sceneView ??= module.createSceneView({ immersive, controller })),
    lift: (lifted) => liftOverlay(overlayRoot, lifted),
    showCompassNotice: () => showCompassNotice(overlayRoot),
    // One short text on the page; null hides it.
    showMessage(text) {
      message.textContent = text ?? '';
      message.hidden = text === null;
    },
    planesLost: (time) => time < reacquireUntil,
    // The session's frames have begun: from now on they drive the core.
    framesBegun() { framing = true; },
    // Every frame, once the session has told the core what it tracks: the core's frames, then
    // what it holds drawn and heard, in the drawing's space through `axes` (the camera's pose
    // there is `listener`, null when unknown; the ground at height `ground`). The drawables
    // cross from the core only when they changed, or `axes` turned; `withDrawables` sees them
    // then. Nothing once the app has quit.
    draw(time, axes, listener, ground, withDrawables) {
      if (!loop.step(time)) return;
      const revision = exchange.drawablesRevision();
      if (revision !== drawn?.revision || axes.alignment() !== drawn.alignment) {
        const drawables = app.drawables();
        withDrawables?.(drawables);
        const items = drawables.map((drawable) => ({
          ...drawable, ...axes.toXr(drawable.position, drawable.rotation),
        }));
        drawn = { revision, alignment: axes.alignment(), items };
      }
      sceneView.sync(drawn.items, ground);
      if (listener) sound.sync(drawn.items, listener);
      sceneView.render();
    },
    // The session ended, by the app or by the system: `backPressed` when the visitor left it
    // with the back gesture.
    ended(backPressed = false) {
      sceneView?.setFrameLoop(null);
      sceneView?.clear();
      sound.stopAll();
      drawn = null;
      liftOverlay(overlayRoot, false);
      session = null;
      framing = false;
      if (backPressed && app.sceneName() === arScene) app.backKey();
      loop.resume();
      refreshTapScreen();
    },
  };
  const source = view ? kSources[view](host) : null;

  // Call inside the tap's own event handler: the browser opens the camera only there.
  function startFromTap() {
    if (!source || closed || session) return;
    host.showMessage(null);
    const started = source.start();
    session = started;
    refreshTapScreen();
    started.ready.then((ok) => {
      if (ok || session !== started) return;
      session = null;
      refreshTapScreen();
    });
  }

  function end() {
    session?.end();
  }

  return {
    startFromTap,
    // The app quit: no more AR in this page.
    close() {
      closed = true;
      refreshTapScreen();
      end();
    },
    running: () => framing,
    runFrames(step, resume) {
      loop = { step, resume };
    },
    // The current scene, after every UI change: leaving the AR scene ends the session.
    sceneChanged(name) {
      if (scene === arScene && name !== arScene) {
        end();
        host.showMessage(null);
      }
      scene = name;
      refreshTapScreen();
    },
    // The core reset the AR session: the planes it was told of are gone until found again.
    sessionReset() {
      reacquireUntil = performance.now() + kReacquireMs;
    },
  };
}
