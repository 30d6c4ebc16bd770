// The sensor view's cost on an Android-like browser without WebXR: script time of each frame with
// one object live (the core's frames, the pose from the sensors, the sync of drawing and sound,
// and the draw calls), without and with the CPU slowed six times as on a modest phone, and the
// time from the tap to the camera's first picture on screen.
//   node web/bench/sensor_bench.mjs        (after node web/tools/assemble.mjs)
import { kSite, startBrowser } from '../harness/browser.mjs';
import { newSensorPage } from '../harness/sensor_harness.mjs';
import { reportFrames as report } from './frame_times.mjs';

const kFrames = 300;
const kRates = [1, 6];

// Runs in the page before its own code: times every animation frame callback (during the view,
// the view's own) and within it the draw calls, and notes the tap and the first picture the
// camera's video presents.
function timeFrames() {
  window.__bench = { frames: [], core: [], tapAt: null, firstPictureAt: null };
  const bench = window.__bench;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    bench.drawing = 0;
    const start = performance.now();
    callback(time);
    const whole = performance.now() - start;
    bench.frames.push(whole);
    bench.core.push(whole - bench.drawing);
  });
  addEventListener('click', (event) => {
    if (event.target.id === 'xr-start') bench.tapAt ??= performance.now();
  }, { capture: true });
  new MutationObserver((_, observer) => {
    const video = document.querySelector('#sensor-view video');
    if (!video) return;
    observer.disconnect();
    video.requestVideoFrameCallback(() => { bench.firstPictureAt ??= performance.now(); });
  }).observe(document, { childList: true, subtree: true });
}

const browser = await startBrowser();
const visit = await newSensorPage(browser, { phone: 'android', heading: 0, position: kSite });
await visit.context.addInitScript(timeFrames);
await visit.open();
await visit.page.evaluate(async () => {
  const { Scene } = await import('/vendor/three/build/three.module.js');
  let renderStart = 0;
  Scene.prototype.onBeforeRender = () => { renderStart = performance.now(); };
  Scene.prototype.onAfterRender = () => { window.__bench.drawing += performance.now() - renderStart; };
});
await visit.page.locator('#xr-start').waitFor();
await visit.tapToStart();
await visit.page.waitForFunction(() => window.__bench.firstPictureAt !== null, null,
                                 { polling: 100 });
const tapToPicture = await visit.page.evaluate(() => window.__bench.firstPictureAt - window.__bench.tapAt);
await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /);


const cdp = await visit.context.newCDPSession(visit.page);
for (const rate of kRates) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await visit.page.evaluate(() => {
    window.__bench.frames.length = 0;
    window.__bench.core.length = 0;
  });
  // Polled on a timer: a poll on the animation frames would be timed as frames of the view.
  await visit.page.waitForFunction((count) => window.__bench.frames.length >= count, kFrames,
                                   { timeout: 120000, polling: 100 });
  const [frames, core] = await visit.page.evaluate(() => [window.__bench.frames, window.__bench.core]);
  report(`sensor view frame script time at ${rate}x CPU, one object live`, frames);
  report('  of which all but the draw calls', core);
}
console.log(`tap to the camera's first picture: ${tapToPicture.toFixed(1)} ms`);
await browser.close();
