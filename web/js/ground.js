// Where the ground is in the AR view's reference space: the lowest horizontal surface the session
// has found (a detected plane, or a hit on a surface that faces up), else where the reference
// space puts the floor. Outdoors the lowest surface is the ground a sculpture stands on; a bench
// or a wall is never lower.

// A hit-test result's surface faces up when its normal is within this of the vertical.
const kUpright = 0.9; // cosine
// In a reference space without a floor, the ground is this far below the viewer at the start.
const kEyeHeight = 1.5; // metres
// The surfaces are read again after this long, not every frame: a session finds and refines them
// over seconds, and a quarter of a second late is never seen.
export const kReadEveryMs = 250;

// The y of the surface's normal, the pose's own +y axis.
const upFacing = ({ x, z }) => 1 - 2 * (x * x + z * z) > kUpright;

// `floorKnown`: the reference space has its floor at height 0 (local-floor).
export function createGround(floorKnown) {
  let lowest = null;
  let readAt = -Infinity;
  let fallback = floorKnown ? 0 : null;
  const saw = (height) => {
    lowest = lowest === null ? height : Math.min(lowest, height);
  };
  return {
    // Each frame, at `time` (ms): what the session tracks now, and the viewer's height (null
    // without a pose) for a start without a floor.
    update(frame, space, { planes, hitTest, viewerHeight, time }) {
      if (viewerHeight !== null) fallback ??= viewerHeight - kEyeHeight;
      if (time - readAt < kReadEveryMs) return;
      readAt = time;
      if (planes) {
        for (const plane of frame.detectedPlanes ?? []) {
          if (plane.orientation?.toLowerCase() !== 'horizontal') continue;
          const pose = frame.getPose(plane.planeSpace, space);
          if (pose) saw(pose.transform.position.y);
        }
      } else if (hitTest) {
        for (const result of frame.getHitTestResults(hitTest)) {
          const pose = result.getPose(space);
          if (pose && upFacing(pose.transform.orientation)) saw(pose.transform.position.y);
        }
      }
    },
    height: () => lowest ?? fallback ?? 0,
  };
}
