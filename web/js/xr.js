// Which AR view the browser gets. Plane detection and raycasting stand or fall with it: an
// immersive AR session tracks them, and the sensor view stands one ground plane for them.

const kForcible = ['sensors'];

async function immersiveArSupported() {
  if (!navigator.xr) return false;
  try {
    return await navigator.xr.isSessionSupported('immersive-ar');
  } catch {
    // Refused by a permissions policy or an insecure context: no immersive AR for this page.
    return false;
  }
}

// A camera and orientation events: whether the phone has a motion sensor behind them shows only
// once the view asks.
const sensorsOffered = () =>
  typeof navigator.mediaDevices?.getUserMedia === 'function' && 'DeviceOrientationEvent' in window;

// 'webxr', 'sensors' or null (no AR view here). `forced` (the address's view parameter) picks the
// sensor view whatever the browser offers, for a phone whose WebXR misbehaves.
export async function chooseArView(forced) {
  if (kForcible.includes(forced)) return forced;
  if (await immersiveArSupported()) return 'webxr';
  return sensorsOffered() ? 'sensors' : null;
}
