// The AR view's cost on an emulated phone: script time of each XR frame with one object live (the
// core's frames, the sync of the drawing, anchors and sound, and the draw calls), and the size of
// the core module as it goes over the network.
//   node web/bench/xr_bench.mjs        (after node web/tools/assemble.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { kSite, siteDir, startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr-harness.mjs';

const kFrames = 600;

const browser = await startBrowser();
const visit = await newXrPage(browser, { position: kSite });
await visit.open();
// Times every callback of the session's animation frames, and within it the draw calls (the
// renderer's render, between the scene's before- and after-render hooks, from the same three.js
// module the page imports): the rest is the core's frames and the sync of drawing, anchors and
// sound.
await visit.page.evaluate(async () => {
  const { Scene } = await import('/vendor/three.js');
  let drawing = 0;
  let renderStart = 0;
  Scene.prototype.onBeforeRender = () => { renderStart = performance.now(); };
  Scene.prototype.onAfterRender = () => { drawing += performance.now() - renderStart; };
  const proto = window.IWER.XRSession.prototype;
  const request = proto.requestAnimationFrame;
  window.__frameTimes = [];
  window.__coreTimes = [];
  proto.requestAnimationFrame = function timed(callback) {
    return request.call(this, (time, frame) => {
      drawing = 0;
      const start = performance.now();
      callback(time, frame);
      const whole = performance.now() - start;
      window.__frameTimes.push(whole);
      window.__coreTimes.push(whole - drawing);
    });
  };
});
await visit.tapToStart();
await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /);
await visit.page.evaluate(() => {
  window.__frameTimes.length = 0;
  window.__coreTimes.length = 0;
});
await visit.page.waitForFunction((count) => window.__frameTimes.length >= count, kFrames,
                                 { timeout: 120000 });
const [frames, core] = await visit.page.evaluate(() => [window.__frameTimes, window.__coreTimes]);
await browser.close();

function report(what, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  const mean = sorted.reduce((sum, t) => sum + t, 0) / sorted.length;
  console.log(`${what} (${sorted.length} frames): mean ${mean.toFixed(3)} ms, ` +
              `median ${at(0.5).toFixed(3)} ms, 95th percentile ${at(0.95).toFixed(3)} ms`);
}
report('XR frame script time, one object live', frames);
report('  of which the core\'s frames and the sync (all but the draw calls)', core);
for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
  const bytes = readFileSync(join(siteDir, name));
  console.log(`${name}: ${(bytes.length / 1024).toFixed(1)} KiB, ` +
              `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`);
}
