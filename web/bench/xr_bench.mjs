// The AR view's cost on an emulated phone: script time of each XR frame with one object live (the
// core's frames, the sync of the drawing, anchors and sound, and the draw calls), with the CPU at
// full speed and slowed six times as a modest phone's is, against the goal for the page's own
// part; and the size of the core module as it goes over the network.
//   node web/bench/xr_bench.mjs        (after node web/tools/assemble.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { kSite, siteDir, startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr_harness.mjs';
import { reportFrames as report } from './frame_times.mjs';

const kFrames = 300;
// CPU slowdown: the goal for the page's own script per frame (ms).
const kThrottling = [{ rate: 1, goal: 0.1 }, { rate: 6, goal: 0.6 }];

const browser = await startBrowser();
const visit = await newXrPage(browser, { position: kSite });
await visit.open();
// Times every callback of the session's animation frames, and within it the draw calls (the
// renderer's render, between the scene's before- and after-render hooks, from the same three.js
// module the page imports) and the calls into the emulated runtime (every method and getter of
// its WebXR objects): the rest is the page's own script, the core's frames and the sync of
// drawing, anchors and sound.
await visit.page.evaluate(async () => {
  const { Scene } = await import('three');
  let drawing = 0;
  let renderStart = 0;
  let runtime = 0;
  let depth = 0;
  const timed = (call) => function timedCall(...args) {
    if (depth++ > 0) {
      try { return call.apply(this, args); } finally { depth -= 1; }
    }
    const start = performance.now();
    try { return call.apply(this, args); } finally {
      depth -= 1;
      runtime += performance.now() - start;
    }
  };
  for (const type of Object.values(window.IWER)) {
    if (typeof type !== 'function' || !type.prototype) continue;
    for (const [name, property] of Object.entries(Object.getOwnPropertyDescriptors(type.prototype))) {
      if (name === 'constructor' || name === 'requestAnimationFrame' || !property.configurable) continue;
      if (typeof property.value === 'function') property.value = timed(property.value);
      if (property.get) property.get = timed(property.get);
      Object.defineProperty(type.prototype, name, property);
    }
  }
  Scene.prototype.onBeforeRender = () => { renderStart = performance.now(); };
  Scene.prototype.onAfterRender = () => { drawing += performance.now() - renderStart; };
  const proto = window.IWER.XRSession.prototype;
  const request = proto.requestAnimationFrame;
  window.__frameTimes = [];
  window.__coreTimes = [];
  proto.requestAnimationFrame = function timedFrame(callback) {
    return request.call(this, (time, frame) => {
      drawing = 0;
      runtime = 0;
      const start = performance.now();
      callback(time, frame);
      const whole = performance.now() - start;
      window.__frameTimes.push(whole);
      window.__coreTimes.push(whole - drawing - runtime);
    });
  };
});
await visit.tapToStart();
await visit.waitForLine(/^ARobjPlacement: Obj SerpentePietra placed at /);
const cdp = await visit.context.newCDPSession(visit.page);
const measured = [];
for (const { rate, goal } of kThrottling) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await visit.page.evaluate(() => {
    window.__frameTimes.length = 0;
    window.__coreTimes.length = 0;
  });
  await visit.page.waitForFunction((count) => window.__frameTimes.length >= count, kFrames,
                                   { timeout: 300000, polling: 200 });
  const [frames, core] = await visit.page.evaluate(() => [window.__frameTimes, window.__coreTimes]);
  measured.push({ rate, goal, frames, core });
}
await browser.close();

for (const { rate, goal, frames, core } of measured) {
  report(`CPU ${rate}x: XR frame script time, one object live`, frames);
  const mean = report('  of which the page\'s own (all but the draw calls and the runtime)', core);
  console.log(`  goal: at most ${goal} ms: ${mean <= goal ? 'met' : 'not met'}`);
}
for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
  const bytes = readFileSync(join(siteDir, name));
  console.log(`${name}: ${(bytes.length / 1024).toFixed(1)} KiB, ` +
              `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`);
}
