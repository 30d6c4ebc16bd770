// The sites' sounds, through Web Audio, each at its object's place: a panner per drawable that
// has a sound, the listener following the camera. A site's own recording (sounds/<template>.ogg
// or .mp3) plays where there is one, otherwise a short looped tone distinct per template.
// Positions and orientations are in the XR reference space, which is right-handed like Web Audio.
import { rotate } from './axes.js';
import { fileExists } from './files.js';
import { siteSoundUrls } from './site_file.js';

const kToneSeconds = 1.6;

// A tone and a pulse rate per template, derived from its name so that each one differs.
function toneOf(template) {
  let hash = 0;
  for (const c of template) hash = (hash * 31 + c.charCodeAt(0)) >>> 0;
  return { frequency: 180 + (hash % 24) * 25, pulses: 2 + ((hash >> 8) % 4) };
}

function placeholderBuffer(context, template) {
  const { frequency, pulses } = toneOf(template);
  const length = Math.round(kToneSeconds * context.sampleRate);
  const buffer = context.createBuffer(1, length, context.sampleRate);
  const samples = buffer.getChannelData(0);
  for (let i = 0; i < length; ++i) {
    const t = i / context.sampleRate;
    const envelope = Math.max(0, Math.sin((Math.PI * pulses * t) / kToneSeconds));
    samples[i] = 0.3 * envelope * Math.sin(2 * Math.PI * frequency * t);
  }
  return buffer;
}

// The site file's recording of the template, else its own in sounds/ as .ogg or .mp3.
async function recordingOf(context, template) {
  const named = siteSoundUrls(template);
  const paths = named ?? ['ogg', 'mp3'].map((extension) => `sounds/${template}.${extension}`);
  for (const path of paths) {
    if (named === null && !(await fileExists(path))) continue;
    try {
      return await context.decodeAudioData(await (await fetch(path)).arrayBuffer());
    } catch {
      // A file this browser cannot decode: the next format, or the tone.
    }
  }
  return null;
}

export function createSound() {
  let context = null;
  const buffers = new Map();
  const voices = new Map(); // drawable id -> { template, panner, source }
  let heardItems = null; // the items the sources were last set from
  // The listener's last position and orientation, [x, y, z, qx, qy, qz, qw]; NaN until set.
  const heardPose = new Float64Array(7).fill(NaN);

  const unlock = () => {
    context ??= new AudioContext();
    if (context.state === 'suspended') context.resume();
  };
  addEventListener('pointerdown', unlock, { capture: true });
  addEventListener('click', unlock, { capture: true });

  const bufferOf = (template) => {
    if (!buffers.has(template)) {
      buffers.set(template, recordingOf(context, template)
        .then((recording) => recording ?? placeholderBuffer(context, template)));
    }
    return buffers.get(template);
  };

  const stop = (id) => {
    const voice = voices.get(id);
    voice.source?.stop();
    voice.panner.disconnect();
    voices.delete(id);
  };

  const start = (id, template, { distanceModel, minDistance, maxDistance }) => {
    const panner = new PannerNode(context, {
      panningModel: 'HRTF',
      distanceModel,
      refDistance: minDistance,
      maxDistance,
    });
    panner.connect(context.destination);
    const voice = { template, panner, source: null };
    voices.set(id, voice);
    bufferOf(template).then((buffer) => {
      if (voices.get(id) !== voice) return;
      voice.source = new AudioBufferSourceNode(context, { buffer, loop: true });
      voice.source.connect(panner);
      voice.source.start();
    });
  };

  // Notes `listener`'s pose; false when it is the one last heard from.
  const heard = ({ position, rotation }) => {
    let changed = false;
    for (let i = 0; i < 7; ++i) {
      const value = i < 3 ? position[i] : rotation[i - 3];
      if (value !== heardPose[i]) changed = true;
      heardPose[i] = value;
    }
    return changed;
  };

  // Read by the tests: what plays, with which distance settings.
  window.__sitewalkSound = {
    panners: () => [...voices.values()].map(({ template, panner }) => ({
      template,
      distanceModel: panner.distanceModel,
      refDistance: panner.refDistance,
      maxDistance: panner.maxDistance,
    })),
  };

  return {
    // `items`: [{id, template, sound, position}] and the camera's `listener` pose
    // ({position, rotation}), in the reference space.
    // The sources change only with `items`, a new array whenever they change; the listener only
    // when the camera moved.
    sync(items, listener) {
      if (!context) return;
      if (items !== heardItems) {
        heardItems = items;
        const playing = new Set();
        for (const { id, template, sound, position } of items) {
          if (!sound?.playing) continue;
          playing.add(id);
          if (!voices.has(id)) start(id, template, sound);
          const { panner } = voices.get(id);
          [panner.positionX.value, panner.positionY.value, panner.positionZ.value] = position;
        }
        for (const id of [...voices.keys()]) if (!playing.has(id)) stop(id);
      }
      if (!heard(listener)) return;
      const { listener: l } = context;
      [l.positionX.value, l.positionY.value, l.positionZ.value] = listener.position;
      [l.forwardX.value, l.forwardY.value, l.forwardZ.value] = rotate(listener.rotation, [0, 0, -1]);
      [l.upX.value, l.upY.value, l.upZ.value] = rotate(listener.rotation, [0, 1, 0]);
    },
    stopAll() {
      for (const id of [...voices.keys()]) stop(id);
      heardItems = null;
    },
  };
}
