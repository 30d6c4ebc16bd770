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
// Times every callback of the session's animation frames.
await visit.page.evaluate(() => {
  const proto = window.IWER.XRSession.prototype;
  const request = proto.requestAnimationFrame;
  window.__frameTimes = [];
  proto.requestAnimationFrame = function timed(callback) {
    return request.call(this, (time, frame) => {
      const start = performance.now();
      callback(time, frame);
      window.__frameTimes.push(performance.now() - start);
    });
  };
});
await visit.tapToStart();
await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /);
await visit.page.evaluate(() => { window.__frameTimes.length = 0; });
await visit.page.waitForFunction((count) => window.__frameTimes.length >= count, kFrames,
                                 { timeout: 120000 });
const times = (await visit.page.evaluate(() => window.__frameTimes)).sort((a, b) => a - b);
await browser.close();

const at = (fraction) => times[Math.min(times.length - 1, Math.floor(fraction * times.length))];
const mean = times.reduce((sum, t) => sum + t, 0) / times.length;
console.log(`XR frame script time, one object live (${times.length} frames): ` +
            `mean ${mean.toFixed(2)} ms, median ${at(0.5).toFixed(2)} ms, ` +
            `95th percentile ${at(0.95).toFixed(2)} ms`);
for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
  const bytes = readFileSync(join(siteDir, name));
  console.log(`${name}: ${(bytes.length / 1024).toFixed(1)} KiB, ` +
              `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`);
}
