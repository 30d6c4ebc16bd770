// Between the XR reference space and the core's session space. WebXR is right-handed with -z
// ahead; the engine has +z ahead, so z flips and the rotation mirrors with it. Session space is
// also turned about the vertical by the compass alignment, so that engine +z is north and +x east.
// Positions are [x, y, z], orientations [x, y, z, w].

// The heading of a turn, clockwise from +z towards +x seen from above, in radians.
const turnQuat = (yaw) => [0, Math.sin(yaw / 2), 0, Math.cos(yaw / 2)];

function turnPosition([x, y, z], yaw) {
  const c = Math.cos(yaw);
  const s = Math.sin(yaw);
  return [x * c + z * s, y, z * c - x * s];
}

// The Hamilton product a * b: b's turn, then a's.
export function multiply([ax, ay, az, aw], [bx, by, bz, bw]) {
  return [
    aw * bx + ax * bw + ay * bz - az * by,
    aw * by - ax * bz + ay * bw + az * bx,
    aw * bz + ax * by - ay * bx + az * bw,
    aw * bw - ax * bx - ay * by - az * bz,
  ];
}

const mirrorPosition = ([x, y, z]) => [x, y, -z];
// `vector` turned by the quaternion `[x, y, z, w]`.
export function rotate([x, y, z, w], [vx, vy, vz]) {
  const tx = 2 * (y * vz - z * vy);
  const ty = 2 * (z * vx - x * vz);
  const tz = 2 * (x * vy - y * vx);
  return [vx + w * tx + y * tz - z * ty, vy + w * ty + z * tx - x * tz,
          vz + w * tz + x * ty - y * tx];
}

// An orientation between a right-handed frame with -z ahead and the engine's axes, either way.
export const mirrorQuat = ([x, y, z, w]) => [-x, -y, z, w];

// The heading of the engine's forward axis (+z) turned by `rotation`, clockwise from +z.
export function yawOf([x, y, z, w]) {
  const forwardX = 2 * (x * z + w * y);
  const forwardZ = 1 - 2 * (x * x + y * y);
  return Math.atan2(forwardX, forwardZ);
}

// `alignment` is the turn from the XR reference space to session space, in engine axes.
export function createAxes() {
  let alignment = 0;
  // The alignment's turn and half-turn, as the frames' poses use them.
  let cos = 1;
  let sin = 0;
  let halfCos = 1;
  let halfSin = 0;
  const axes = {
    setAlignment(yaw) {
      alignment = yaw;
      cos = Math.cos(yaw);
      sin = Math.sin(yaw);
      halfCos = Math.cos(yaw / 2);
      halfSin = Math.sin(yaw / 2);
    },
    alignment: () => alignment,
    // An XR pose ({x, y, z} position and {x, y, z, w} orientation, as DOMPointReadOnly) in
    // session space, written into `out` as [x, y, z, qx, qy, qz, qw]: the form a frame hands on,
    // which makes nothing new.
    toSessionInto(position, orientation, out) {
      // Mirrored, then turned by the alignment: the turn's quaternion is (0, halfSin, 0, halfCos).
      const x = position.x;
      const z = -position.z;
      out[0] = x * cos + z * sin;
      out[1] = position.y;
      out[2] = z * cos - x * sin;
      const qx = -orientation.x;
      const qy = -orientation.y;
      const qz = orientation.z;
      const qw = orientation.w;
      out[3] = halfCos * qx + halfSin * qz;
      out[4] = halfCos * qy + halfSin * qw;
      out[5] = halfCos * qz - halfSin * qx;
      out[6] = halfCos * qw - halfSin * qy;
      return out;
    },
    toSession(position, orientation) {
      const pose = axes.toSessionInto(position, orientation, new Array(7));
      return { position: pose.slice(0, 3), rotation: pose.slice(3) };
    },
    // A session-space pose in the XR reference space.
    toXr(position, rotation) {
      return {
        position: mirrorPosition(turnPosition(position, -alignment)),
        rotation: mirrorQuat(multiply(turnQuat(-alignment), rotation)),
      };
    },
  };
  return axes;
}
