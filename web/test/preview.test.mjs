// The preview runs the visit `sitewalk tour` runs: its console carries the command's standard
// output line for line, its summary is the command's, and what it draws follows the visit.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startBrowser } from '../harness/browser.mjs';
import { assembleSite } from '../harness/sites.mjs';
import { serve } from '../tools/serve.mjs';

const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const kCommand = process.env.SITEWALK_CLI ?? join(repoDir, 'build/src/cli/sitewalk');
const kSiteFile = join(repoDir, 'tests/sites/fixtures/three_sites.geojson');
const kDesktop = { viewport: { width: 1280, height: 800 } };
// SwiftShader's own performance notes, not the page's.
const kDriverNoise = /GL Driver Message/;
// The console's note of a failed request, which names no file: the responses are checked instead.
const kMissingFile = /^Failed to load resource: /;

// The models the fixture's sites name, in the models/ folder beside the file, which this site does
// not ship: the 3D view then shows their placeholders.
const kSiteModels = JSON.parse(readFileSync(kSiteFile, 'utf8')).features
  .filter(({ properties }) => properties.model).map(({ properties }) => `models/${properties.model}`);

const dir = mkdtempSync(join(tmpdir(), 'sitewalk-preview-'));
let browser;
before(async () => {
  assembleSite(dir, { 'three_sites.geojson': readFileSync(kSiteFile) });
  browser = await startBrowser(await serve(dir, 0));
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

// The command's standard output (the log) and standard error (the summary).
function tour(args) {
  const run = spawnSync(kCommand, ['tour', '--no-progress', ...args],
                        { encoding: 'utf8', maxBuffer: 1 << 26 });
  assert.equal(run.status, 0, run.stderr);
  return { stdout: run.stdout, stderr: run.stderr };
}

// `missing`: paths the page may ask for and not find.
async function openPreview(query, missing = []) {
  const context = await browser.browser.newContext(kDesktop);
  const page = await context.newPage();
  const lines = [];
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'log') lines.push(message.text());
    else if (!kDriverNoise.test(message.text()) && !kMissingFile.test(message.text())) {
      problems.push(message.text());
    }
  });
  page.on('response', (response) => {
    const path = new URL(response.url()).pathname.slice(1);
    if (response.status() >= 400 && !missing.includes(path)) problems.push(`HTTP ${response.status()}: ${path}`);
  });
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${browser.origin}/preview.html?${query}`);
  return { page, lines, problems, close: () => context.close() };
}

const withoutWallTime = (summary) => summary.replace(/[\d.]+ s wall time/, 'N s wall time');

const kSameAsTour = [
  { query: 'route=park&controller=plane', args: ['--route', 'park', '--controller', 'plane'] },
  { query: 'controller=coordinates', args: ['--controller', 'coordinates'] },
  { query: 'route=town', args: ['--route', 'town'] },
  { query: 'sites=three_sites.geojson', args: ['--sites', kSiteFile], missing: kSiteModels },
  { query: 'noise=5&seed=7&hold=8', args: ['--gps-noise', '5', '--seed', '7', '--zone-hold', '8'] },
  { query: 'controller=coordinates&noise=5&seed=7&hold=8&tau=30',
    args: ['--controller', 'coordinates', '--gps-noise', '5', '--seed', '7', '--zone-hold', '8',
           '--gps-noise-tau', '30'] },
];

for (const { query, args, missing } of kSameAsTour) {
  test(`?${query} at max speed logs and sums up what sitewalk tour ${args.join(' ')} does`, async () => {
    const expected = tour(args);
    const preview = await openPreview(`${query}&speed=max&play`, missing);
    await preview.page.waitForFunction(() => document.body.dataset.state === 'finished', null,
                                       { timeout: 60000 });
    assert.equal(`${preview.lines.join('\n')}\n`, expected.stdout);
    const summary = await preview.page.locator('#summary').textContent();
    assert.equal(withoutWallTime(summary), withoutWallTime(expected.stderr));
    assert.deepEqual(preview.problems, []);
    await preview.close();
  });
}

// Inside the polygon given as "x,y x,y ..." (the map's zone outline).
function inside([x, y], points) {
  const corners = points.split(' ').map((pair) => pair.split(',').map(Number));
  let crossings = 0;
  for (let i = 0, j = corners.length - 1; i < corners.length; j = i++) {
    const [xi, yi] = corners[i];
    const [xj, yj] = corners[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) crossings += 1;
  }
  return crossings % 2 === 1;
}

// The pixels of a PNG screenshot that are magenta, counted in a blank page.
async function magentaPixels(context, png) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const drawing = canvas.getContext('2d');
      drawing.drawImage(image, 0, 0);
      const { data } = drawing.getImageData(0, 0, image.width, image.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
        if (r > 120 && g < 70 && b > 40 && b < r) count += 1;
      }
      return count;
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

test('the next site, by key, shows its sculpture in the 3D view and the visitor in its zone on the map', async () => {
  const preview = await openPreview('route=park');
  await preview.page.waitForFunction(() => document.body.dataset.state === 'running');
  await preview.page.keyboard.press('n');
  await preview.page.waitForFunction(() => document.getElementById('in-view').textContent === 'Chimera2');
  await preview.page.waitForFunction(() => new Promise((done) => requestAnimationFrame(() => done(true))));
  assert.match(await preview.page.locator('#cell').textContent(), /^477fd4177c/);

  const visitor = await preview.page.locator('#map circle.visitor').evaluate(
    (dot) => [Number(dot.getAttribute('cx')), Number(dot.getAttribute('cy'))]);
  const zone = await preview.page.locator('#map polygon.zone', { hasText: 'zone 477fd4177c' })
    .getAttribute('points');
  assert.ok(inside(visitor, zone), `visitor at ${visitor} is outside the zone ${zone}`);

  // Chimera2's placeholder is magenta (0xd81b60), which neither the sky nor the ground has.
  const shot = await preview.page.locator('#view canvas').screenshot();
  const magenta = await magentaPixels(preview.page.context(), shot);
  assert.ok(magenta > 500, `${magenta} pixels of the sculpture`);
  assert.deepEqual(preview.problems, []);
  await preview.close();
});

test('an option the command would refuse stops the page with one line', async () => {
  const preview = await openPreview('noise=lots&play');
  const shown = preview.page.locator('#site-file-error');
  await shown.waitFor();
  assert.equal(await shown.textContent(), 'noise: "lots" is not a number from 0 to 10000');
  assert.equal(await preview.page.locator('#preview').isHidden(), true);
  assert.deepEqual(preview.lines, []);
  await preview.close();
});

test('offline after the first visit, the preview opens and plays the whole walk', async () => {
  const preview = await openPreview('route=town&speed=max&play');
  const finished = () => preview.page.waitForFunction(
    () => document.body.dataset.state === 'finished', null, { timeout: 60000 });
  await finished();
  await preview.page.locator('#offline-status', { hasText: /^Ready for offline use$/ })
    .waitFor({ timeout: 30000 });
  await preview.page.context().setOffline(true);
  preview.lines.length = 0;
  await preview.page.reload();
  await finished();
  assert.equal(`${preview.lines.join('\n')}\n`, tour(['--route', 'town']).stdout);
  await preview.close();
});
