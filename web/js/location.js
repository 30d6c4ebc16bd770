// The location service. Fixes come from the browser's geolocation.

export const geolocationAvailable = !!navigator.geolocation;

// onFix(lat, lon, alt, horizontalAccuracy, verticalAccuracy, timestampSeconds) and onError(code)
// receive what watchPosition reports.
export function createLocation({ onFix, onError }) {
  let watchId = null;

  const stopWatch = () => {
    if (watchId !== null) navigator.geolocation.clearWatch(watchId);
    watchId = null;
  };

  return {
    // The browser takes neither an accuracy goal nor a distance filter: high accuracy is all
    // there is to ask, and every fix goes to the core. A new start (the AR scene loaded again)
    // replaces the watch, so fixes never arrive twice.
    startLocation() {
      stopWatch();
      watchId = navigator.geolocation.watchPosition(
        ({ coords, timestamp }) =>
          onFix(coords.latitude, coords.longitude, coords.altitude || 0, coords.accuracy,
                coords.altitudeAccuracy || 0, timestamp / 1000),
        (error) => onError(error.code),
        { enableHighAccuracy: true });
    },
    // The app switches the compass on as it would a phone's; the AR view's alignment reads the
    // compass itself (compass.js), so nothing here listens.
    enableCompass() {},
    stop: stopWatch,
  };
}
