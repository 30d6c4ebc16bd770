// A frame of the immersive session: what the session tracks (the camera's pose, the planes, the
// ground, the anchors) handed to the core, then the AR view's drawing of what the core holds.
import { createAxes, yawOf } from './axes.js';
import { kCompassWaitMs } from './compass.js';

// How long a session may go without a plane before the visitor is shown how to find one.
const kNoPlanesHintMs = 10000;

// `tracking`: what the session tracks with, {space, axes, planes, hitTest, anchors, ground}, and
// `compass`, the heading its space is turned to (null: left as the session has it), with
// `compassMissing()`, called when the compass has not answered in time. `host`: what the AR view
// gives every kind of session (ar_view.js). Returns the session's frame callback.
export function createXrFrames(host, tracking) {
  const { exchange, messages } = host;
  const { space, axes, planes, hitTest, anchors, ground, compass } = tracking;
  let aligned = !compass;
  let startedAt = null;
  let planesSeenAt = null;

  const countPlanes = (frame, time) => {
    if (host.planesLost(time)) return 0;
    if (planes) return frame.detectedPlanes?.size ?? 0;
    if (hitTest) return Math.min(1, frame.getHitTestResults(hitTest).length);
    return 0;
  };

  // Until the compass has answered (or the wait is over) the camera pose is held back, so that
  // nothing is placed in a session space about to turn.
  const align = (pose, time) => {
    if (aligned) return true;
    const heading = compass.latest();
    if (heading !== null) {
      const unturned = createAxes().toSession(pose.transform.position, pose.transform.orientation);
      axes.setAlignment(heading - yawOf(unturned.rotation));
    } else if (time - startedAt < kCompassWaitMs) {
      return false;
    } else {
      tracking.compassMissing();
    }
    aligned = true;
    return true;
  };

  const hintPlanes = (count, time) => {
    if (count > 0) {
      planesSeenAt = time;
      messages.hide('no-planes');
    } else if (time - (planesSeenAt ?? startedAt) >= kNoPlanesHintMs) {
      messages.show('no-planes');
    }
  };

  // The camera's pose for the sound, in the reference space; kept from frame to frame.
  const listener = { position: [0, 0, 0], rotation: [0, 0, 0, 1] };
  const heard = (transform) => {
    if (!transform) return null;
    const { position: p, orientation: q } = transform;
    listener.position[0] = p.x;
    listener.position[1] = p.y;
    listener.position[2] = p.z;
    listener.rotation[0] = q.x;
    listener.rotation[1] = q.y;
    listener.rotation[2] = q.z;
    listener.rotation[3] = q.w;
    return listener;
  };

  // Made once, not each frame: what the ground is told, and the anchors' part of the drawing.
  const seen = { planes, hitTest, viewerHeight: null, time: 0 };
  let current = null;
  const syncAnchors = anchors && ((drawables) => anchors.sync(current, space, drawables));
  return (time, frame) => {
    startedAt ??= time;
    current = frame;
    const pose = frame.getViewerPose(space);
    const transform = pose?.transform ?? null;
    if (pose && align(pose, time)) {
      axes.toSessionInto(transform.position, transform.orientation, exchange.postCameraPose());
    }
    const count = countPlanes(frame, time);
    exchange.postTrackedPlanes(count);
    hintPlanes(count, time);
    seen.viewerHeight = transform ? transform.position.y : null;
    seen.time = time;
    ground.update(frame, space, seen);
    anchors?.update(frame, space);
    host.draw(time, axes, heard(transform), ground.height(), syncAnchors);
  };
}
