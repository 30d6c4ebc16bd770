// The preview's controls, by pointer, touch or keyboard: play and pause (also a tap on the view),
// the speed, the next site, restart and sound.
import { kSpeeds } from './options.js';

const kSpeedKeys = { 1: '1', 2: '4', 3: '16', 4: 'max' };

export function createControls(actions, initial) {
  const play = document.getElementById('play');
  const speeds = [...document.querySelectorAll('#speeds button')];
  const soundButton = document.getElementById('sound');

  const showPlaying = (playing) => {
    play.textContent = playing ? 'Pause' : 'Play';
    play.setAttribute('aria-pressed', String(playing));
  };
  const showSpeed = (speed) => {
    for (const button of speeds) {
      button.setAttribute('role', 'radio');
      button.setAttribute('aria-checked', String(button.dataset.speed === speed));
    }
  };
  const choose = (speed) => {
    if (!kSpeeds.includes(speed)) return;
    actions.setSpeed(speed);
    showSpeed(speed);
  };
  const togglePlay = () => showPlaying(actions.togglePlay());
  const toggleSound = () => soundButton.setAttribute('aria-pressed', String(actions.toggleSound()));

  play.addEventListener('click', togglePlay);
  for (const button of speeds) button.addEventListener('click', () => choose(button.dataset.speed));
  document.getElementById('next-site').addEventListener('click', actions.nextSite);
  document.getElementById('restart').addEventListener('click', actions.restart);
  soundButton.addEventListener('click', toggleSound);
  actions.view.addEventListener('click', togglePlay);

  const keys = {
    ' ': togglePlay,
    n: actions.nextSite,
    r: actions.restart,
    s: toggleSound,
  };
  addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target instanceof HTMLButtonElement && event.key === ' ') return;
    const key = event.key.toLowerCase();
    if (kSpeedKeys[key]) choose(kSpeedKeys[key]);
    else if (keys[key]) keys[key]();
    else return;
    event.preventDefault();
  });

  showPlaying(initial.playing);
  showSpeed(initial.speed);
  return { showPlaying };
}
