// Figures of the page on this machine, not a test: the download size of the core, the time from
// navigation to the drawn menu over loopback, and the script time of a frame in the AR scene.
//   node web/bench/page_bench.mjs        (after node web/tools/assemble.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { siteDir, startBrowser } from '../harness/browser.mjs';

const kLoads = 7;
const kFrames = 600;

// Runs in the page before its code: times every animation frame callback, which is the frame
// loop's advance of the engine, while recording is on.
function timeFrames() {
  const request = window.requestAnimationFrame.bind(window);
  const times = { durations: [], recording: false };
  window.__frameTimes = times;
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    if (times.recording) times.durations.push(performance.now() - start);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const quantile = (values, q) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function sizes() {
  let raw = 0;
  let gzip = 0;
  for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
    const bytes = readFileSync(join(siteDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    console.log(`${name.padEnd(18)} ${kb(bytes.length).padStart(9)}, gzip ${kb(packed).padStart(8)}`);
    raw += bytes.length;
    gzip += packed;
  }
  console.log(`${'core module'.padEnd(18)} ${kb(raw).padStart(9)}, gzip ${kb(gzip).padStart(8)}`);
}

async function timeToMenu(browser) {
  const times = [];
  for (let i = 0; i < kLoads; ++i) {
    const visit = await browser.newPage();
    await visit.open();
    times.push(await visit.page.evaluate(async () => {
      while (performance.getEntriesByName('sitewalk:menu').length === 0) {
        await new Promise((done) => setTimeout(done, 5));
      }
      return performance.getEntriesByName('sitewalk:menu')[0].startTime;
    }));
    await visit.close();
  }
  console.log(`navigation to menu  median ${median(times).toFixed(0)} ms, ` +
              `min ${Math.min(...times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms ` +
              `(${kLoads} fresh loads over loopback)`);
}

async function frameTime(browser) {
  const visit = await browser.newPage({ arSupported: true, grant: true, initScripts: [timeFrames] });
  await visit.open();
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.page.locator('#cell-label').waitFor();
  const { durations, isolated } = await visit.page.evaluate(async (frames) => {
    const times = window.__frameTimes;
    times.recording = true;
    while (times.durations.length < frames) await new Promise((done) => setTimeout(done, 50));
    times.recording = false;
    return { durations: times.durations.slice(0, frames), isolated: crossOriginIsolated };
  }, kFrames);
  await visit.close();
  const us = (ms) => `${(ms * 1000).toFixed(0)} us`;
  const mean = durations.reduce((sum, d) => sum + d, 0) / durations.length;
  console.log(`AR scene frame      mean ${us(mean)}, median ${us(median(durations))}, ` +
              `p95 ${us(quantile(durations, 0.95))}, max ${us(Math.max(...durations))} ` +
              `(${durations.length} frames${isolated ? '' : ', coarse timer: not isolated'})`);
}

sizes();
const browser = await startBrowser();
try {
  await timeToMenu(browser);
  await frameTime(browser);
} finally {
  await browser.close();
}
