// Figures of the preview on this machine, not a test: how fast the simulated visit runs at "max"
// with its drawing, and what the preview adds to the phone's page and to the offline copy.
//   node web/bench/preview_bench.mjs        (after node web/tools/assemble.mjs)
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { siteDir, startBrowser } from '../harness/browser.mjs';

const kRuns = 3;
const kRoutes = ['park', 'town'];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await startBrowser();

// Wall seconds from the preview's start to the end of the visit at "max", and the simulated ones.
async function maxSpeedRun(route) {
  const context = await browser.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`${browser.origin}/preview.html?route=${route}&speed=max`);
  await page.waitForFunction(() => document.body.dataset.state === 'running');
  const began = Date.now();
  await page.keyboard.press(' ');
  await page.waitForFunction(() => document.body.dataset.state === 'finished', null,
                             { timeout: 300000 });
  const wall = (Date.now() - began) / 1000;
  const summary = await page.locator('#summary').textContent();
  await context.close();
  return { wall, simulated: Number(/([\d.]+) s simulated/.exec(summary)[1]) };
}

for (const route of kRoutes) {
  const runs = [];
  for (let i = 0; i < kRuns; ++i) runs.push(await maxSpeedRun(route));
  const wall = median(runs.map((run) => run.wall));
  const { simulated } = runs[0];
  console.log(`${route.padEnd(5)} at max: ${simulated.toFixed(0)} s simulated in ${wall.toFixed(2)} s ` +
              `(median of ${kRuns}), ${(simulated / wall).toFixed(0)} simulated s per wall s`);
}

// What the phone's page fetches, and whether any of it is the preview's.
const context = await browser.browser.newContext();
const page = await context.newPage();
const fetched = [];
page.on('response', (response) => fetched.push(new URL(response.url()).pathname));
await page.goto(`${browser.origin}/`);
await page.waitForFunction(() => document.querySelector('[data-object="AR button"]'));
await context.close();
const previewOwn = fetched.filter((path) => /preview/.test(path));
console.log(`phone's page: ${fetched.length} files fetched, ${previewOwn.length} of them the preview's`);

const files = (dir) => readdirSync(join(siteDir, dir)).map((name) => join(dir, name));
const previewFiles = ['preview.html', 'preview.css', 'sitewalk_preview.js', 'sitewalk_preview.wasm',
                      ...files('js/preview')];
let raw = 0;
let gzip = 0;
for (const path of previewFiles) {
  const bytes = readFileSync(join(siteDir, path));
  raw += statSync(join(siteDir, path)).size;
  gzip += gzipSync(bytes, { level: 9 }).length;
}
console.log(`the preview's own files (in the offline copy only): ${kb(raw)}, gzip ${kb(gzip)}`);
await browser.close();
