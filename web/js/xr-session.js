// The WebXR kind of AR view: an immersive AR session, what it tracks (the viewer's pose, the
// planes or the surfaces its hit-test finds, the anchors) handed to the core each frame, drawn by
// three.js's WebXR renderer over the camera image the browser composes. Its life: started within
// a tap, a frame for each of the session's animation frames, ended by the app or the system.
import { createAnchors } from './anchors.js';
import { createAxes, yawOf } from './axes.js';
import { kCompassWaitMs, watchCompass } from './compass.js';
import { createGround } from './ground.js';

const kSessionInit = (root) => ({
  requiredFeatures: ['hit-test'],
  optionalFeatures: ['plane-detection', 'anchors', 'dom-overlay', 'local-floor'],
  domOverlay: { root },
});

// Whether the session runs with `feature`; a browser that does not list its enabled features is
// taken to have what its frames offer.
function offered(session, feature, fallback) {
  return session.enabledFeatures ? session.enabledFeatures.includes(feature) : fallback;
}

// `host`: what the AR view gives every kind of session (ar_view.js).
export function createXrSource(host) {
  const { app, overlayRoot, alignToCompass } = host;
  // It listens from the start rather than from a session's start, since a browser may send a
  // reading only when the orientation changes.
  const compass = alignToCompass ? watchCompass() : null;
  let sceneView = null;
  let compassNoticeShown = false;

  // One session, from the tap to its end.
  function start() {
    let session = null;
    let cancelled = false;
    let tracking = null; // space, anchors, axes, hit-test source, alignment state

    const countPlanes = (frame, time) => {
      if (host.planesLost(time)) return 0;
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
        const unturned = createAxes().toSession(pose.transform.position,
                                                pose.transform.orientation);
        tracking.axes.setAlignment(heading - yawOf(unturned.rotation));
      } else if (time - tracking.startedAt < kCompassWaitMs) {
        return false;
      } else if (!compassNoticeShown) {
        compassNoticeShown = true;
        tracking.notice = host.showCompassNotice();
      }
      tracking.aligned = true;
      return true;
    };

    const onFrame = (time, frame) => {
      const { space, axes, anchors, ground } = tracking;
      tracking.startedAt ??= time;
      const pose = frame.getViewerPose(space);
      if (pose && aligned(pose, time)) {
        const { position, rotation } = axes.toSession(pose.transform.position,
                                                      pose.transform.orientation);
        app.setCameraPose(...position, ...rotation);
      }
      app.setTrackedPlanes(countPlanes(frame, time));
      ground.update(frame, space, {
        planes: tracking.planes, hitTest: tracking.hitTest,
        viewerHeight: pose ? pose.transform.position.y : null,
      });
      anchors?.update(frame, space);
      const { position: p, orientation: q } = pose?.transform ?? {};
      const listener = pose && { position: [p.x, p.y, p.z], rotation: [q.x, q.y, q.z, q.w] };
      host.draw(time, axes, listener, ground.height(),
                (drawables) => anchors?.sync(frame, space, drawables));
    };

    // The session may end while it is still being set up: `tracking` is null until then.
    const onEnd = () => {
      tracking?.anchors?.clear();
      tracking?.hitTest?.cancel();
      tracking?.notice?.remove();
      tracking = null;
      session = null;
      host.ended();
    };

    const begin = async (request) => {
      try {
        session = await request;
      } catch {
        return false;
      }
      session.addEventListener('end', onEnd, { once: true });
      if (cancelled) {
        session.end();
        return false;
      }
      host.lift(true);
      const spaceType = await session.requestReferenceSpace('local-floor')
        .then(() => 'local-floor', () => 'local');
      sceneView ??= await host.sceneView({ immersive: true });
      const space = await sceneView.start(session, spaceType);
      const planes = offered(session, 'plane-detection', 'detectedPlanes' in XRFrame.prototype);
      const hitTest = planes ? null : await session.requestHitTestSource({
        space: await session.requestReferenceSpace('viewer'),
      });
      if (!session) return false;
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
        notice: null,
      };
      sceneView.setFrameLoop(onFrame);
      host.framesBegun();
      return true;
    };

    let request;
    try {
      request = navigator.xr.requestSession('immersive-ar', kSessionInit(overlayRoot));
    } catch (error) {
      request = Promise.reject(error);
    }
    return {
      ready: begin(request),
      end() {
        if (session) session.end();
        else cancelled = true;
      },
    };
  }

  return { start };
}
