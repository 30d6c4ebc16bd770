// The AR view's cost on an emulated phone: script time of each XR frame with one object live, once
// the session's first frames are past, with the CPU at full speed and slowed six times as a modest
// phone's is, and of it the page's own part (the core and its host glue, without three.js's
// drawing, the emulated runtime or the console's writing of the log) against its goal; and the size
// of the core module as it goes over the network.
//   node web/bench/xr_bench.mjs        (after node web/tools/assemble.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { kSite, siteDir, startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr_harness.mjs';
import { reportFrames as report } from './frame_times.mjs';
import { kProfilerIntervalUs, shareOfScript } from './script_share.mjs';

const kFrames = 300;
// The frames' code is compiled and optimised over the session's first half minute here: in runs
// of 300 frames from the placement on, the page's own script took 0.097 ms, 0.076 ms, then
// 0.04-0.06 ms a frame. A visit's sessions last minutes, so the frames measured come after these.
const kWarmUpFrames = 600;
// The script that times the frames, named so that the profile tells its time from the page's.
const kFrameScript = '/__bench/frame_times.js';
// CPU slowdown: the goal for the page's own script per frame (ms).
const kThrottling = [{ rate: 1, goal: 0.1 }, { rate: 6, goal: 0.6 }];
// The core runs this many frames a second, up to kMaxCoreFramesPerCall of them in one animation
// frame (src/hosts/web/frame_pacer.h): a phone's frames, at 60 a second, run one each.
const kCoreFramesPerSecond = 60;
const kMaxCoreFramesPerCall = 4;

const browser = await startBrowser();
const visit = await newXrPage(browser, { position: kSite });
await visit.open();
// Times every callback of the session's animation frames, and notes the session's time of each.
await visit.page.evaluate(`(() => {
  const proto = window.IWER.XRSession.prototype;
  const request = proto.requestAnimationFrame;
  window.__frameTimes = [];
  window.__frameAt = [];
  proto.requestAnimationFrame = function timedFrame(callback) {
    return request.call(this, (time, frame) => {
      const start = performance.now();
      callback(time, frame);
      window.__frameTimes.push(performance.now() - start);
      window.__frameAt.push(time);
    });
  };
})();
//# sourceURL=${kFrameScript}`);
await visit.tapToStart();
await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /);
const cdp = await visit.context.newCDPSession(visit.page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: kProfilerIntervalUs });
const framesFrom = async (count) => {
  await visit.page.evaluate('window.__frameTimes.length = 0; window.__frameAt.length = 0');
  while ((await visit.page.evaluate('window.__frameTimes.length')) < count) {
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
};
await framesFrom(kWarmUpFrames);
const measured = [];
for (const { rate, goal } of kThrottling) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Profiler.start');
  await framesFrom(kFrames);
  const { profile } = await cdp.send('Profiler.stop');
  const { frames, at } = await visit.page.evaluate(
    '({ frames: window.__frameTimes.slice(), at: window.__frameAt.slice() })');
  const perSecond = (1000 * (at.length - 1)) / (at[at.length - 1] - at[0]);
  measured.push({ rate, goal, frames, perSecond, share: shareOfScript(profile) });
}
await browser.close();

const perFrame = (ms, frames) => `${(ms / frames.length).toFixed(3)} ms`;
for (const { rate, goal, frames, perSecond, share } of measured) {
  report(`CPU ${rate}x: XR frame script time, one object live`, frames);
  const coreFrames = Math.min(kMaxCoreFramesPerCall, kCoreFramesPerSecond / perSecond);
  console.log(`  the session's frames came ${perSecond.toFixed(1)} a second, each running about ` +
              `${coreFrames.toFixed(1)} of the core's frames (a phone's, at 60 a second, run one)`);
  const own = share.page / frames.length;
  console.log(`  of which the page's own (core and host glue, by the profiler's samples while the ` +
              `session ran): ${own.toFixed(3)} ms a frame, the core's wasm ` +
              `${perFrame(share.core, frames)}`);
  console.log(`  goal: at most ${goal} ms: ${own <= goal ? 'met' : 'not met'}`);
  console.log(`  the log's lines written to the console, which the test browser's driver listens ` +
              `to (not counted above): ${perFrame(share.console, frames)}`);
  console.log(`  the others while the session ran, a frame: three.js ` +
              `${perFrame(share.three, frames)}, the emulated runtime ` +
              `${perFrame(share.runtime, frames)}`);
}
for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
  const bytes = readFileSync(join(siteDir, name));
  console.log(`${name}: ${(bytes.length / 1024).toFixed(1)} KiB, ` +
              `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`);
}
