// The AR capability of the browser. An immersive AR session is what the page builds plane
// detection and raycasting on, so both features stand or fall with it.

export async function arSupported() {
  if (!navigator.xr) return false;
  try {
    return await navigator.xr.isSessionSupported('immersive-ar');
  } catch {
    // Refused by a permissions policy or an insecure context: no AR for this page.
    return false;
  }
}
