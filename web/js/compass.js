// The compass heading of the camera, for the AR session's alignment. The camera looks along the
// device's -z axis; with the device's orientation R = Rz(alpha) Rx(beta) Ry(gamma) into
// east-north-up, that axis is -(third column of R), and its heading is taken on the horizontal.

const kRadians = Math.PI / 180;
// How long the compass gets to give its first reading at the start of a session, before the view
// says it is not turned to north.
export const kCompassWaitMs = 1000;
// Below this horizontal length the camera looks almost straight down or up: the top edge of the
// phone points the way instead.
const kLevelLength = 0.2;

// Radians clockwise from north.
export function cameraHeading(alpha, beta, gamma) {
  const [a, b, g] = [alpha * kRadians, beta * kRadians, gamma * kRadians];
  const east = -(Math.cos(a) * Math.sin(g) + Math.sin(a) * Math.sin(b) * Math.cos(g));
  const north = Math.cos(a) * Math.sin(b) * Math.cos(g) - Math.sin(a) * Math.sin(g);
  if (Math.hypot(east, north) >= kLevelLength) return Math.atan2(east, north);
  return Math.atan2(-Math.sin(a) * Math.cos(b), Math.cos(a) * Math.cos(b));
}

// Follows the compass from now on: latest() is the last heading, or null before any reading (no
// compass, or none yet). It listens from the start rather than from a session's start, since a
// browser may send a reading only when the orientation changes.
export function watchCompass() {
  let heading = null;
  addEventListener('deviceorientationabsolute', ({ alpha, beta, gamma }) => {
    if (alpha !== null && beta !== null && gamma !== null) {
      heading = cameraHeading(alpha, beta, gamma);
    }
  });
  return { latest: () => heading };
}
