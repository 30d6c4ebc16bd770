// Between the phone's orientation sensors and the engine's axes, for the view that has no WebXR
// tracking. A reading (alpha, beta, gamma, in degrees) turns the device from east-north-up by
// R = Rz(alpha) Rx(beta) Ry(gamma); the device's x is the right edge of its natural (portrait)
// screen, y its top edge and z out of the screen. The camera looks out of the back, along -z, and
// the picture is upright on the screen as the browser turned it, `screenAngle` degrees
// counter-clockwise from the natural orientation.
import { mirrorQuat, multiply } from './axes.js';

const kRadians = Math.PI / 180;

const turn = (axis, degrees) => {
  const half = (degrees * kRadians) / 2;
  const q = [0, 0, 0, Math.cos(half)];
  q[axis] = Math.sin(half);
  return q;
};
const [kX, kY, kZ] = [0, 1, 2];

// East-north-up into a right-handed frame with y up and -z north: a quarter turn about east.
const kFromEastNorthUp = turn(kX, -90);

// The camera's orientation in engine axes (+z north, +x east, y up), [x, y, z, w]. `alpha` must
// be a true one (0 with the top edge to the north); `headingOffset` is added to it, for a reading
// whose alpha counts from wherever the phone pointed when it started.
export function cameraRotation({ alpha, beta, gamma }, screenAngle, headingOffset = 0) {
  let q = multiply(kFromEastNorthUp, turn(kZ, alpha + headingOffset));
  q = multiply(q, turn(kX, beta));
  q = multiply(q, turn(kY, gamma));
  q = multiply(q, turn(kZ, -screenAngle));
  return mirrorQuat(q);
}

// The true alpha of a reading, where the reading holds one: an absolute event's own alpha, or,
// on a phone whose events carry a compass heading (degrees clockwise from north) beside an alpha
// relative to the start, the alpha that heading stands for. Null for a relative reading alone.
export function trueAlpha(event) {
  if (typeof event.webkitCompassHeading === 'number' && event.webkitCompassHeading >= 0) {
    return (360 - event.webkitCompassHeading) % 360;
  }
  if (event.absolute && event.alpha !== null) return event.alpha;
  return null;
}

// The difference of two angles in degrees, in (-180, 180].
export function angleBetween(from, to) {
  const difference = (((to - from) % 360) + 360) % 360;
  return difference > 180 ? difference - 360 : difference;
}
