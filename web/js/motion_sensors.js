// The motion sensors for the sensor view: their permission where the browser asks for it, the
// screen's turn, the readings and the true heading they are turned to.
import { angleBetween, trueAlpha } from './device_axes.js';

// Each true heading moves the offset of the sensors' alpha from the true one by this share: the
// compass's jitter is smoothed, the gyroscope's drift corrected.
const kHeadingShare = 0.1;

const orientationEvents = () => globalThis.DeviceOrientationEvent;

// Safari, whose events carry a compass heading, is the one with its own settings for both.
export const isSafari = () => 'webkitCompassHeading' in (orientationEvents()?.prototype ?? {});

// Call within a tap: a browser that asks for the motion sensors lets a page ask only there.
export const askForMotion = () => (typeof orientationEvents()?.requestPermission === 'function'
  ? orientationEvents().requestPermission()
  : Promise.resolve('granted'));

// Degrees counter-clockwise from the screen's natural orientation, as the browser turned the
// picture.
export function screenAngle() {
  const angle = screen.orientation?.angle ?? window.orientation ?? 0;
  return ((angle % 360) + 360) % 360;
}

// The true alpha of the absolute events, where the browser sends them, from now on: a browser
// may send one only when the orientation changes, so it listens from the page's start rather
// than from a session's.
export function watchAbsoluteAlpha() {
  let alpha = null;
  addEventListener('deviceorientationabsolute', (event) => {
    alpha = trueAlpha(event) ?? alpha;
  });
  return () => alpha;
}

// The motion sensors for one session: the latest reading, and the offset of its alpha from the
// true one once a true heading came (the reading's own compass heading, or the latest absolute
// event's alpha).
export function watchOrientation(absoluteAlpha) {
  let reading = null;
  let silent = false; // the browser said it has no sensor: a reading of nulls
  let offset = null;
  const onOrientation = (event) => {
    if (event.alpha === null || event.beta === null || event.gamma === null) {
      silent = true;
      return;
    }
    reading = { alpha: event.alpha, beta: event.beta, gamma: event.gamma };
    const heading = trueAlpha(event) ?? absoluteAlpha();
    if (heading === null) return;
    const seen = angleBetween(0, heading - reading.alpha);
    offset = offset === null ? seen : offset + kHeadingShare * angleBetween(offset, seen);
  };
  addEventListener('deviceorientation', onOrientation);
  return {
    reading: () => reading,
    silent: () => silent && !reading,
    offset: () => offset,
    stop: () => removeEventListener('deviceorientation', onOrientation),
  };
}
