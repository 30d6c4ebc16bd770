// The AR view's cost on an emulated phone: script time of each XR frame with one object live, with
// the CPU at full speed and slowed six times as a modest phone's is, and of it the page's own part
// (the core and its host glue, without three.js's drawing, the emulated runtime or the console's
// writing of the log) against its goal; and the size of the core module as it goes over the
// network.
//   node web/bench/xr_bench.mjs        (after node web/tools/assemble.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { kSite, siteDir, startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr_harness.mjs';
import { reportFrames as report } from './frame_times.mjs';
import { kProfilerIntervalUs, shareOfScript } from './script_share.mjs';

const kFrames = 300;
// The script that times the frames: the profile's samples within its calls are the frames'.
const kFrameScript = '/__bench/frame_times.js';
// CPU slowdown: the goal for the page's own script per frame (ms).
const kThrottling = [{ rate: 1, goal: 0.1 }, { rate: 6, goal: 0.6 }];

const browser = await startBrowser();
const visit = await newXrPage(browser, { position: kSite });
await visit.open();
// Times every callback of the session's animation frames; named, so that the profile tells this
// script's own time from the page's.
await visit.page.evaluate(`(() => {
  const proto = window.IWER.XRSession.prototype;
  const request = proto.requestAnimationFrame;
  window.__frameTimes = [];
  proto.requestAnimationFrame = function timedFrame(callback) {
    return request.call(this, (time, frame) => {
      const start = performance.now();
      callback(time, frame);
      window.__frameTimes.push(performance.now() - start);
    });
  };
})();
//# sourceURL=${kFrameScript}`);
await visit.tapToStart();
await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /);
const cdp = await visit.context.newCDPSession(visit.page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: kProfilerIntervalUs });
const frameTimes = () => visit.page.evaluate('window.__frameTimes.slice()');
const measured = [];
for (const { rate, goal } of kThrottling) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Profiler.start');
  await visit.page.evaluate('window.__frameTimes.length = 0');
  let frames = [];
  while (frames.length < kFrames) {
    await new Promise((resolve) => setTimeout(resolve, 250));
    frames = await frameTimes();
  }
  const { profile } = await cdp.send('Profiler.stop');
  measured.push({ rate, goal, frames, share: shareOfScript(profile, kFrameScript) });
}
await browser.close();

const perFrame = (ms, frames) => `${(ms / frames.length).toFixed(3)} ms`;
for (const { rate, goal, frames, share } of measured) {
  report(`CPU ${rate}x: XR frame script time, one object live`, frames);
  const own = share.page / frames.length;
  console.log(`  of which the page's own (core and host glue, by the profiler's samples): ` +
              `${own.toFixed(3)} ms a frame, the core's wasm ${perFrame(share.core, frames)}`);
  console.log(`  goal: at most ${goal} ms: ${own <= goal ? 'met' : 'not met'}`);
  console.log(`  the log's lines written to the console, which the test browser's driver listens ` +
              `to (not counted above): ${perFrame(share.console, frames)}`);
  console.log(`  the others a frame: three.js ${perFrame(share.three, frames)}, the emulated ` +
              `runtime ${perFrame(share.runtime, frames)}`);
}
for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
  const bytes = readFileSync(join(siteDir, name));
  console.log(`${name}: ${(bytes.length / 1024).toFixed(1)} KiB, ` +
              `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`);
}
