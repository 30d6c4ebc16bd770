// Figures of the page's delivery, not a test: a first visit over a park's weak signal (400 kbit/s,
// 400 ms round trip, the page and its service worker sharing the link) until the menu is drawn
// and until the offline copy is ready, with the bytes that went over the link; a repeat visit;
// and the core module's size as it travels. Each against its goal.
//   node web/bench/first_visit_bench.mjs [RUNS]     (after node web/tools/assemble.mjs; the site
//   is build-web/site, or SITEWALK_SITE)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { siteDir, startBrowser } from '../harness/browser.mjs';
import { serve } from '../tools/serve.mjs';
import { slowLink } from './slow_link.mjs';

const kRuns = Number(process.argv[2] ?? 3);
const kReady = 'Ready for offline use';
const kReadyTimeoutMs = 300000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;

// The time of the menu's mark, in ms from the start of the page's navigation.
const menuTime = (page) => page.evaluate(async () => {
  while (performance.getEntriesByName('sitewalk:menu').length === 0) {
    await new Promise((done) => setTimeout(done, 5));
  }
  return performance.getEntriesByName('sitewalk:menu')[0].startTime;
});

// On a phone that offers AR, as a visitor's does: the page fetches its drawing (three.js) too.
async function firstVisit(browser, link) {
  const visit = await browser.newPage({ arSupported: true });
  const start = link.bytes;
  await visit.open();
  const menu = await menuTime(visit.page);
  const menuBytes = link.bytes - start;
  await visit.page.waitForFunction((ready) => document.getElementById('offline-status').textContent === ready,
                                   kReady, { polling: 50, timeout: kReadyTimeoutMs });
  const ready = await visit.page.evaluate(() => performance.now());
  const totalBytes = link.bytes - start;
  await visit.page.reload();
  const repeat = await menuTime(visit.page);
  await visit.close();
  return { menu, menuBytes, ready, totalBytes, repeat };
}

function coreModule() {
  let gzip = 0;
  for (const name of ['sitewalk_web.wasm', 'sitewalk_web.js']) {
    gzip += gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length;
  }
  return gzip;
}

const server = await slowLink(await serve(siteDir, 0));
const browser = await startBrowser(server);
const runs = [];
try {
  for (let i = 0; i < kRuns; ++i) runs.push(await firstVisit(browser, server.link));
} finally {
  await browser.close();
}
const of = (key) => median(runs.map((run) => run[key]));
const rows = [
  ['first visit: menu drawn', seconds(of('menu')), 'within 4 s'],
  ['first visit: bytes until the menu', kib(of('menuBytes')), ''],
  ['first visit: offline copy ready', seconds(of('ready')), 'within 40 s'],
  ['first visit: bytes in all', kib(of('totalBytes')), 'at most 1.2 MB'],
  ['repeat visit: menu drawn', seconds(of('repeat')), ''],
  ['core module (wasm and glue), gzip', kib(coreModule()), 'at most 120 KiB'],
];
console.log(`${siteDir}, 400 kbit/s and 400 ms round trip, median of ${runs.length} fresh visits`);
for (const [what, figure, goal] of rows) console.log(`${what.padEnd(36)} ${figure.padStart(11)}  ${goal}`);
