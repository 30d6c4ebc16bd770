// Runtime permissions. The only one the app asks for is the fine location, which is the page's
// geolocation permission.

const queryState = async () =>
  (await navigator.permissions.query({ name: 'geolocation' })).state;

const currentPosition = () => new Promise((resolve, reject) =>
  navigator.geolocation.getCurrentPosition(resolve, reject,
                                           { maximumAge: Infinity, timeout: 30000 }));

// The browser's geolocation permission: the state the Permissions API reports, kept current, and
// a request made by asking for a position, which is what makes the browser prompt.
async function browserGeolocation() {
  const status = await navigator.permissions.query({ name: 'geolocation' });
  let state = status.state;
  status.onchange = () => { state = status.state; };
  const refresh = async () => (state = await queryState());
  return {
    state: () => state,
    async request() {
      try {
        await currentPosition();
        state = 'granted';
        return 'granted';
      } catch (error) {
        // A refusal that leaves the state at "prompt" may be asked again; one that sets it to
        // "denied" is for good. No position (unavailable, timed out) says nothing of the
        // permission, so the state decides.
        const now = await refresh();
        if (error.code === GeolocationPositionError.PERMISSION_DENIED) {
          return now === 'denied' ? 'denied-forever' : 'denied';
        }
        return now === 'granted' ? 'granted' : 'denied';
      }
    },
  };
}

// answer(requestId, 'granted' | 'denied' | 'denied-forever') is called later, never inside
// requestPermission. A test installs window.__sitewalkPermissions ({state(), request()}) in place
// of the browser's permission, since a dismissed prompt cannot be produced headlessly.
export async function createPermissions(answer) {
  const geolocation = window.__sitewalkPermissions ?? await browserGeolocation();
  const locationGranted = () => geolocation.state() === 'granted';
  return {
    locationGranted,
    // The core's calls, `fineLocation` being its name for the location permission.
    forApp: (fineLocation) => ({
      permissionGranted: (permission) => permission === fineLocation && locationGranted(),
      requestPermission(permission, requestId) {
        const asked = permission === fineLocation ? geolocation.request()
                                                  : Promise.resolve('denied');
        // A request that fails in the browser is no grant.
        asked.then((result) => answer(requestId, result), () => answer(requestId, 'denied'));
      },
    }),
  };
}
