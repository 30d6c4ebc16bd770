// What the page tells the visitor when something in the browser failed or refused, with what to do
// about it. The messages sit in the scene, so that they show above the camera view while a session
// runs; those of the AR scene go when the visitor leaves it.

// `arScene`: the message belongs to the AR scene and goes when the visitor leaves it. `covers`:
// messages that say less than this one about the same trouble, hidden while it shows.
const kMessages = {
  'storage-refused': {
    text: 'This browser refuses to store your acceptance. Allow this site to save data in the ' +
          'browser\'s settings, then reload the page.',
  },
  'location-timeout': {
    arScene: true,
    text: 'No position from the phone yet. Go where the sky is open, then press Reload.',
  },
  'location-off': {
    arScene: true,
    covers: ['location-timeout'],
    text: 'Location access is turned off. Allow location for this site in the browser\'s ' +
          'settings, then press Reload.',
  },
  'camera-refused': {
    arScene: true,
    text: 'The camera was not allowed. Allow the camera for this site in the browser\'s ' +
          'settings, then tap to start.',
  },
  'ar-unsupported': {
    arScene: true,
    text: 'This phone could not start the AR view. Tap to start to try again.',
  },
  'ar-module': {
    arScene: true,
    text: 'The AR view could not start: part of the guide did not load. Check the connection, ' +
          'then tap to start.',
  },
  'ar-webgl': {
    arScene: true,
    text: 'The AR view could not start: this browser gave it no 3D drawing. Reload the page, or ' +
          'open the guide in another browser.',
  },
  'ar-tracking': {
    arScene: true,
    text: 'The AR view could not start: the phone would not track the ground. Tap to start to ' +
          'try again.',
  },
  'ar-failed': {
    arScene: true,
    text: 'The AR view stopped. Tap to start to try again.',
  },
  'no-planes': {
    arScene: true,
    text: 'Point the phone at the ground and move it slowly.',
  },
};

// The app's log lines that the visitor must hear about, and the message each one shows or hides.
// (The browser's watch fails only when location access is refused, which the page says itself.)
const kLogLines = {
  'LocationService: Timed out': { show: 'location-timeout' },
  'LocationService: Start.': { hide: ['location-timeout'] },
};

export function createMessages(container) {
  const shown = new Map(); // key -> element

  const hide = (key) => {
    shown.get(key)?.remove();
    shown.delete(key);
  };

  const covered = (key) =>
    [...shown.keys()].some((other) => kMessages[other].covers?.includes(key));

  const show = (key) => {
    const { text, covers = [] } = kMessages[key];
    if (shown.has(key) || covered(key)) return;
    covers.forEach(hide);
    const message = document.createElement('p');
    message.className = 'message';
    message.dataset.message = key;
    message.setAttribute('role', 'alert');
    message.textContent = text;
    container.append(message);
    shown.set(key, message);
  };

  return {
    show,
    hide,
    // Every line of the app's log, as it is written.
    heard(line) {
      const answer = kLogLines[line];
      if (!answer) return;
      answer.hide?.forEach(hide);
      if (answer.show) show(answer.show);
    },
    // After every UI change: whether the current scene is the AR scene.
    sceneChanged(inArScene) {
      if (inArScene) return;
      for (const key of [...shown.keys()]) if (kMessages[key].arScene) hide(key);
    },
  };
}
