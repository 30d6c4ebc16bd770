// The location service and the compass. Fixes come from the browser's geolocation; the compass
// heading from absolute device orientation, kept for the AR session's alignment.

export const geolocationAvailable = !!navigator.geolocation;

// onFix(lat, lon, alt, horizontalAccuracy, verticalAccuracy, timestampSeconds) and onError(code)
// receive what watchPosition reports.
export function createLocation({ onFix, onError }) {
  let watchId = null;
  let heading = null;
  const onOrientation = (event) => {
    if (event.alpha !== null) heading = event.alpha;
  };

  const stopWatch = () => {
    if (watchId !== null) navigator.geolocation.clearWatch(watchId);
    watchId = null;
  };

  const enableCompass = (enabled) => {
    removeEventListener('deviceorientationabsolute', onOrientation);
    if (enabled) addEventListener('deviceorientationabsolute', onOrientation);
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
    enableCompass,
    // Degrees counter-clockwise from north (the event's alpha); null before the first reading.
    heading: () => heading,
    stop() {
      stopWatch();
      enableCompass(false);
    },
  };
}
