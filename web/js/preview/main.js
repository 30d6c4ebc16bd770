// Boot of the preview: the simulated phone's visit, run in the page from the preview's own module,
// drawn in 3D and on the map, with its system log in the console exactly as the guide writes it.
import createPreviewModule from '../../sitewalk_preview.js';
import { createLog } from '../log.js';
import { startOffline } from '../offline.js';
import { useSiteFile } from '../site_file.js';
import { createSound } from '../sound.js';
import { createControls } from './controls.js';
import { createLogPanel } from './log_panel.js';
import { createMap } from './map.js';
import { previewOptions } from './options.js';
import { createPreviewView } from './view.js';

const kFramesPerSecond = 60;
// At "max", the part of each animation frame the visit may take before the page draws.
const kMaxBudgetMs = 14;
const kChunkFrames = 120;
// "Next site" runs until the next zone's object is in view, or this long after the zone.
const kJumpSeconds = 15;

// The page stops with `message` on screen in place of the preview.
function showError(message) {
  document.getElementById('preview').hidden = true;
  const shown = document.getElementById('site-file-error');
  shown.textContent = message;
  shown.hidden = false;
}

const params = new URLSearchParams(location.search);
const element = (id) => document.getElementById(id);
const Module = await createPreviewModule();
let options;
try {
  options = previewOptions(params, Module);
  if (await useSiteFile(Module, params)) options.route ??= 'sites';
  options.route ??= 'park';
} catch (error) {
  showError(error.message);
  throw error;
}
startOffline(element('offline-status'));

// The console gets each line as the guide writes it; the panel gets them a frame at a time.
const log = createLog(null);
const panel = createLogPanel(element('log-panel'));
const view = createPreviewView(element('view'), options.controller);
const map = createMap(element('map'));
const sound = createSound();

function clock(seconds) {
  const whole = Math.floor(seconds);
  const m = Math.floor(whole / 60);
  const s = String(whole % 60).padStart(2, '0');
  return `${m}:${s}.${String(Math.floor((seconds - whole) * 10))}`;
}

let preview = null;
let sessions = 0;
let wallMs = 0;
let jump = null; // {entry, until: simulated seconds; before: the ids in view when it began}
let soundOn = false;
let speed = options.speed;
let playing = options.play;

function start() {
  preview?.delete();
  view.clear();
  sound.stopAll();
  element('summary').hidden = true;
  panel.clear();
  document.body.dataset.state = 'running';
  preview = Module.createPreview({
    route: options.route,
    siteFileName: params.get('sites') ?? 'sites.geojson',
    controller: options.controller.name,
    noise: options.noise,
    seed: options.seed,
    tau: options.tau,
    hold: options.hold,
  });
  const error = preview.error();
  if (error) {
    showError(error);
    throw new Error(error);
  }
  map.show(preview.map());
  sessions = 0;
  wallMs = 0;
  jump = null;
}

const inView = (state) => new Set(state.objects.map(({ id }) => id));

function jumpDone(state) {
  if (state.finished || state.time >= jump.until) return true;
  return state.time >= jump.entry && state.objects.some(({ id }) => !jump.before.has(id));
}

// Runs the frames due since the last animation frame: at "max" or during a jump, as many as fit in
// the budget.
function advance(elapsedMs, carry) {
  const began = performance.now();
  if (jump) {
    while (performance.now() - began < kMaxBudgetMs) {
      preview.step(kChunkFrames / 4);
      if (jumpDone(preview.state())) {
        jump = null;
        break;
      }
    }
  } else if (playing && speed === 'max') {
    while (performance.now() - began < kMaxBudgetMs && preview.step(kChunkFrames));
  } else if (playing) {
    const due = carry + (elapsedMs / 1000) * kFramesPerSecond * Number(speed);
    const frames = Math.floor(due);
    if (frames > 0) preview.step(frames);
    carry = due - frames;
  }
  wallMs += performance.now() - began;
  const lines = preview.logLines();
  for (const line of lines) log(line);
  panel.add(lines);
  return carry;
}

function draw() {
  const state = preview.state();
  if (state.sessions !== sessions) {
    sessions = state.sessions;
    view.setGround(preview.ground());
  }
  const { items, listener } = view.show(state);
  if (soundOn) sound.sync(items, listener);
  map.move(state.visitorOnMap, state.fixOnMap);
  element('clock').textContent = clock(state.time);
  element('cell').textContent = state.cell || '–';
  element('in-view').textContent = state.objects.map(({ template }) => template).join(', ') || '–';
  if (state.finished && document.body.dataset.state !== 'finished') {
    const summary = element('summary');
    summary.textContent = preview.summary(wallMs / 1000);
    summary.hidden = false;
    document.body.dataset.state = 'finished';
    playing = false;
    controls.showPlaying(false);
  }
}

const controls = createControls({
  togglePlay() {
    if (preview.state().finished) return playing;
    playing = !playing;
    return playing;
  },
  setSpeed(chosen) {
    speed = chosen;
  },
  nextSite() {
    const state = preview.state();
    const entry = preview.zoneEntries().find((t) => t > state.time + 0.5);
    if (entry === undefined || state.finished) return;
    jump = { entry, until: entry + kJumpSeconds, before: inView(state) };
  },
  restart() {
    start();
    draw();
  },
  toggleSound() {
    soundOn = !soundOn;
    if (!soundOn) sound.stopAll();
    return soundOn;
  },
  view: element('view'),
}, { speed, playing });

start();
let last = performance.now();
let carry = 0;
const frame = (now) => {
  carry = advance(Math.min(now - last, 250), carry);
  last = now;
  draw();
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
