// Where the camera stands on the ground when only the fixes say where the visitor is. A fix
// scatters by several metres even when the visitor stands still, and a view that followed each
// one would shake: the camera moves only towards the part of the distance to the latest fix
// beyond a deadband, through a low-pass, so a fix that strays within the deadband moves nothing
// and a walk is followed smoothly, some metres behind. A fix far beyond any walk between two
// fixes is a new place (the first fix, or one after the signal came back), taken at once.
// Positions are [x, z] on the ground, in metres.

export const kDeadbandMetres = 4;
// The low-pass's time constant: after it, the camera has gone about two thirds of the way.
export const kSmoothingSeconds = 2;
export const kJumpMetres = 50;

export function createGroundFilter() {
  let at = null;
  return {
    // The latest fix's position and the time since the last step; returns where the camera is.
    step(fix, seconds) {
      const [dx, dz] = at ? [fix[0] - at[0], fix[1] - at[1]] : [0, 0];
      const distance = Math.hypot(dx, dz);
      if (!at || distance > kJumpMetres) {
        at = [...fix];
      } else if (distance > kDeadbandMetres) {
        const share = (1 - Math.exp(-seconds / kSmoothingSeconds)) *
                      (1 - kDeadbandMetres / distance);
        at = [at[0] + share * dx, at[1] + share * dz];
      }
      return at;
    },
    // The next fix is a new place.
    reset() { at = null; },
  };
}
