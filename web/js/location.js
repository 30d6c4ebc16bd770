// The location service. Fixes come from the browser's geolocation.

export const geolocationAvailable = !!navigator.geolocation;

const fixOf = ({ coords, timestamp }) => [
  coords.latitude, coords.longitude, coords.altitude || 0, coords.accuracy,
  coords.altitudeAccuracy || 0, timestamp / 1000,
];

// onFix(lat, lon, alt, horizontalAccuracy, verticalAccuracy, timestampSeconds) and onError(code)
// receive what watchPosition reports once the core has started the location service.
export function createLocation({ onFix, onError }) {
  let watchId = null;
  // A watch started before the core asked for fixes keeps only the newest, handed over at the
  // start.
  let delivering = false;
  let warmFix = null;

  const stopWatch = () => {
    if (watchId !== null) navigator.geolocation.clearWatch(watchId);
    watchId = null;
  };

  // The browser takes neither an accuracy goal nor a distance filter: high accuracy is all there
  // is to ask.
  const watch = () => {
    watchId = navigator.geolocation.watchPosition(
      (position) => {
        if (delivering) onFix(...fixOf(position));
        else warmFix = fixOf(position);
      },
      (error) => {
        if (delivering) onError(error.code);
        else if (error.code === GeolocationPositionError.PERMISSION_DENIED) stopWatch();
      },
      { enableHighAccuracy: true });
  };

  return {
    // With the permission granted: the receiver starts looking for the position before the AR
    // scene needs it.
    warmUp() {
      if (geolocationAvailable && watchId === null) watch();
    },
    // Every fix from now on goes to the core, the warm watch's newest first (after this call, not
    // inside it). A new start (the AR scene loaded again) replaces a watch that was delivering,
    // so fixes never arrive twice.
    startLocation() {
      if (delivering || watchId === null) {
        stopWatch();
        warmFix = null;
        watch();
      }
      delivering = true;
      const fix = warmFix;
      warmFix = null;
      if (fix) queueMicrotask(() => onFix(...fix));
    },
    // The app switches the compass on as it would a phone's; the AR view's alignment reads the
    // compass itself (compass.js), so nothing here listens.
    enableCompass() {},
    stop() {
      stopWatch();
      delivering = false;
    },
  };
}
