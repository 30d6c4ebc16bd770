// The guide without the network: installable, saved whole on the first visit with each file
// downloaded once, booting and entering the AR scene offline, moving to a new build only whole and
// never under a walk, naming what it could not save, and repairing a copy that was damaged or
// lost files, with a status line that says what a reload offline would do.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import { kAlreadyGranted, kArFeatures, kArScene, kAsking, kMenu, kSiteCell } from '../harness/app_lines.mjs';
import { assertLines, kSite, launchOptions, startBrowser } from '../harness/browser.mjs';
import { assembleSite, kSiteHeader, serveSites } from '../harness/sites.mjs';

const kReady = 'Ready for offline use';
const kUpdateWaits = 'Ready for offline use; an update opens at the next start';

// A site's own files, for sites far from where the tests stand, so the app never loads them.
const kOwnFiles = { 'models/Buddha.glb': 'a model', 'sounds/Medusa.ogg': 'a sound' };

// A site file that the assembly does not see, given to the page by address.
const kGivenSites = JSON.stringify({
  type: 'FeatureCollection',
  features: [{
    type: 'Feature',
    geometry: { type: 'Point', coordinates: [kSite.longitude, kSite.latitude] },
    properties: { name: 'Fountain', zones: [kSiteCell] },
  }],
});

const dir = mkdtempSync(join(tmpdir(), 'sitewalk-offline-'));
const siteDirs = {
  first: join(dir, 'first'), second: join(dir, 'second'), broken: join(dir, 'broken'),
  redeployed: join(dir, 'redeployed'), plain: join(dir, 'plain'),
};
let sites;
let browser;
before(async () => {
  assembleSite(siteDirs.first, { ...kOwnFiles, 'parks/walk.geojson': kGivenSites });
  assembleSite(siteDirs.second, { ...kOwnFiles, 'models/Medusa.glb': 'a new model' });
  assembleSite(siteDirs.redeployed, { ...kOwnFiles, 'models/Buddha.glb': 'a new model' });
  assembleSite(siteDirs.plain);
  assembleSite(siteDirs.broken, kOwnFiles);
  rmSync(join(siteDirs.broken, 'models/Buddha.glb'));
  sites = await serveSites(siteDirs);
  browser = await startBrowser(sites);
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

// Polled on a timer: a page in the background gets no animation frames.
async function statusShows(page, text) {
  const status = page.locator('#offline-status');
  try {
    await page.waitForFunction((expected) => document.getElementById('offline-status').textContent === expected,
                               text, { polling: 100, timeout: 15000 });
  } catch (error) {
    assert.equal(await status.textContent(), text, `the offline status: ${error.message}`);
  }
}

// The files of every load of `page`, with the site each came from: one list per load, in order.
function recordLoads(page) {
  const loads = [];
  page.on('response', (response) => {
    if (response.request().isNavigationRequest()) loads.push([]);
    loads.at(-1)?.push({ path: new URL(response.url()).pathname, site: response.headers()[kSiteHeader] });
  });
  return loads;
}

// The build's files of `site` with their hashes, as its worker has them.
const filesOf = (site) =>
  JSON.parse(/const kFiles = (\{[^}]*\});/.exec(readFileSync(join(siteDirs[site], 'sw.js'), 'utf8'))[1]);

const cacheNameOf = (site) =>
  JSON.parse(/kOffline = (.*);/.exec(readFileSync(join(siteDirs[site], 'js/build.js'), 'utf8'))[1]).cache;

test('offline after the first visit, the guide boots to the menu, and with the acceptance stored into the AR scene, with every model and sound', async () => {
  sites.show('first');
  const visit = await browser.newPage({ arSupported: true, grant: true });
  sites.requests.length = 0;
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  await statusShows(visit.page, kReady);
  // The worker takes what the page has loaded from the browser's HTTP cache.
  const fetched = sites.requests.filter(({ status }) => status === 200).map(({ path }) => path);
  assert.deepEqual(fetched.filter((path, i) => fetched.indexOf(path) !== i), []);

  await visit.context.setOffline(true);
  visit.forgetLines();
  await visit.page.reload();
  const menu = [...kMenu, kArFeatures];
  assertLines(await visit.waitForLines(menu.length), menu);
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  const scene = [...menu, kAsking, kAlreadyGranted, ...kArScene];
  assertLines((await visit.waitForLines(scene.length)).slice(0, scene.length), scene);

  visit.forgetLines();
  await visit.page.reload();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  assertLines((await visit.waitForLines(kArScene.length)).slice(0, kArScene.length), kArScene);
  assert.equal(await visit.page.locator('#offline-status').textContent(), kReady);

  const listed = await visit.page.evaluate(async () => {
    const files = {};
    for (const folder of ['models', 'sounds']) {
      for (const name of await (await fetch(`${folder}/index.json`)).json()) {
        files[`${folder}/${name}`] = await (await fetch(`${folder}/${name}`)).text();
      }
    }
    return files;
  });
  assert.deepEqual(listed, kOwnFiles);
  assert.deepEqual(visit.problems(), []);
  await visit.close();
});

test('a new build, once saved whole, opens in every page that starts, while a running page keeps its own build', async () => {
  sites.show('first');
  const first = await browser.newPage();
  const firstLoads = recordLoads(first.page);
  await first.open();
  await statusShows(first.page, kReady);

  sites.show('second');
  await first.page.reload();
  await statusShows(first.page, kUpdateWaits);
  await first.page.waitForFunction(async (saved) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !registration.installing && !registration.waiting && (await caches.has(saved));
  }, cacheNameOf('second'), { polling: 100 });

  // The new build's worker now controls the running page, which still gets its own build's files.
  const listedModels = () => fetch('models/index.json').then((response) => response.json());
  assert.deepEqual(await first.page.evaluate(listedModels), ['Buddha.glb']);

  const second = await first.newTab();
  const secondLoads = recordLoads(second.page);
  await second.open();
  assertLines(await second.waitForLines(kMenu.length + 1), [...kMenu, kArFeatures]);
  await statusShows(second.page, kReady);
  assert.deepEqual(await second.page.evaluate(listedModels), ['Buddha.glb', 'Medusa.glb']);

  first.forgetLines();
  await first.page.reload();
  assertLines(await first.waitForLines(kMenu.length + 1), [...kMenu, kArFeatures]);
  await statusShows(first.page, kReady);
  // The first build's copy goes once no page runs on it.
  await first.page.waitForFunction(async (old) => !(await caches.has(old)), cacheNameOf('first'),
                                   { polling: 100 });

  // A file the two builds share may come from either site (the browser keeps what it fetched):
  // the build a load is of is the one of every file that differs.
  const [firstFiles, secondFiles] = ['first', 'second'].map(filesOf);
  const differing = new Set(Object.keys(secondFiles).filter((path) => firstFiles[path] !== secondFiles[path]));
  const siteOf = (load) => {
    const names = new Set(load.filter(({ path }) => differing.has(path.slice(1) || 'index.html'))
      .map(({ site }) => site));
    assert.equal(names.size, 1, `one load, files of two sites: ${JSON.stringify(load)}`);
    return [...names][0];
  };
  assert.deepEqual(firstLoads.map(siteOf), ['first', 'first', 'second']);
  assert.deepEqual(secondLoads.map(siteOf), ['second']);
  for (const load of [...firstLoads, ...secondLoads]) {
    assert.ok(load.length > 20, `a whole page: ${JSON.stringify(load)}`);
  }
  assert.deepEqual([...first.problems(), ...second.problems()], []);
  await first.close();
});

test('a site without models neither loads nor keeps the model loader', async () => {
  sites.show('plain');
  const visit = await browser.newPage({ arSupported: true, grant: true });
  sites.requests.length = 0;
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  await statusShows(visit.page, kReady);
  const loader = /gltf-?loader/i;
  assert.deepEqual(sites.requests.filter(({ path }) => loader.test(path)), []);
  assert.equal(await visit.page.evaluate(async (pattern) => {
    const cached = await Promise.all((await caches.keys()).map(async (name) => (await caches.open(name)).keys()));
    return cached.flat().some(({ url }) => new RegExp(pattern, 'i').test(url));
  }, loader.source), false);
  await visit.close();
});

test('a file missing when the guide is saved is named on the page, and nothing of that copy is kept', async () => {
  sites.show('broken');
  const visit = await browser.newPage();
  await visit.open();
  await statusShows(visit.page, 'Not ready for offline use: missing models/Buddha.glb');
  assertLines(await visit.waitForLines(kMenu.length + 1), [...kMenu, kArFeatures]);
  assert.deepEqual(await visit.page.evaluate(() => caches.keys()), []);
  assert.deepEqual(visit.problems(), []);
  await visit.close();
});

test('the browser offers to install the guide: its manifest, icons and worker pass its checks', async () => {
  sites.show('first');
  // Installing is not offered in a private window, which every new context is.
  const profile = mkdtempSync(join(dir, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, launchOptions());
  const page = context.pages()[0];
  await page.goto(browser.origin);
  await statusShows(page, kReady);
  const cdp = await context.newCDPSession(page);
  const { errors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, []);
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  const icons = JSON.parse(readFileSync(join(siteDirs.first, 'manifest.json'), 'utf8')).icons;
  assert.deepEqual(icons.map(({ sizes, purpose }) => `${sizes} ${purpose}`),
                   ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']);
  for (const { src, sizes } of icons) {
    const png = readFileSync(join(siteDirs.first, src));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, sizes, src);
  }
  await context.close();
});

// The page's start, as far as the menu, and the line once the copy stands as `status` says.
async function startsToMenu(visit, status) {
  visit.forgetLines();
  await visit.page.reload();
  assertLines(await visit.waitForLines(kMenu.length + 1), [...kMenu, kArFeatures]);
  await statusShows(visit.page, status);
}

const spoilCopy = (page, spoil) => page.evaluate(async ([cacheName, [path, keep]]) => {
  const cache = await caches.open(cacheName);
  const bytes = await (await cache.match(path)).arrayBuffer();
  await cache.put(path, new Response(keep === null ? 'not the build\'s bytes' : bytes.slice(0, keep)));
}, [cacheNameOf('first'), spoil]);

test('a damaged copy is found at the next start, fetched afresh while online and said on the page; offline the page says what it lacks', async () => {
  sites.show('first');
  const visit = await browser.newPage();
  await visit.open();
  await statusShows(visit.page, kReady);
  // Other bytes in the page's entry module, a core module cut short.
  for (const spoil of [['js/main.js', null], ['sitewalk_web.wasm', 1000]]) await spoilCopy(visit.page, spoil);
  await startsToMenu(visit, `${kReady}; replaced damaged js/main.js, sitewalk_web.wasm`);

  await visit.context.setOffline(true);
  await startsToMenu(visit, kReady);
  await spoilCopy(visit.page, ['js/main.js', null]);
  await visit.page.reload();
  assert.equal(await visit.page.locator('#offline-status').textContent(),
               'Not ready for offline use: missing js/main.js. Connect to the network and open the guide again.');
  await visit.context.setOffline(false);
  await startsToMenu(visit, kReady);
  await visit.close();
});

// Each way the line could say more than a reload offline would do; the line is right once the
// worker has repaired what it can, and offline the guide starts.
const kUntrue = [
  { what: 'a copy cleared while its worker stays',
    spoil: (cacheName) => caches.delete(cacheName) },
  { what: 'files gone from a copy marked complete',
    spoil: async (cacheName) => {
      const cache = await caches.open(cacheName);
      await Promise.all(['js/main.js', 'sitewalk_web.wasm'].map((path) => cache.delete(path)));
    } },
  { what: 'a page given its site file by address', query: '?sites=parks/walk.geojson' },
];

for (const { what, spoil, query = '' } of kUntrue) {
  test(`the offline status is true for ${what}`, async () => {
    sites.show('first');
    const visit = await browser.newPage({ query });
    await visit.open();
    await statusShows(visit.page, kReady);
    if (spoil) await visit.page.evaluate(spoil, cacheNameOf('first'));
    await startsToMenu(visit, kReady);
    await visit.context.setOffline(true);
    await startsToMenu(visit, kReady);
    assert.equal(await visit.page.locator('#site-file-error').isHidden(), true);
    assert.deepEqual(visit.problems(), []);
    await visit.close();
  });
}

test('a build deployed while a first visit walks leaves the walk alone and opens at the next start', async () => {
  sites.show('first');
  // A file that the page does not load holds the first build's copy back until the new build is
  // on the server, so the first copy cannot be completed.
  const release = sites.hold('/models/Buddha.glb');
  const visit = await browser.newPage({ arSupported: true, grant: true });
  const loads = recordLoads(visit.page);
  await visit.open();
  await visit.waitForLines(kMenu.length + 1);
  await visit.page.locator('[data-object="AR button"]:enabled').click();
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();

  sites.show('redeployed');
  release();
  await statusShows(visit.page, 'Not ready for offline use: missing models/Buddha.glb');
  await visit.page.evaluate(() => navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }));
  await statusShows(visit.page, kUpdateWaits);
  await visit.page.waitForFunction(() => navigator.serviceWorker.controller, null, { polling: 100 });
  await visit.page.locator('#cell-label', { hasText: kSiteCell }).waitFor();
  assert.equal(loads.length, 1);
  assert.equal(visit.lines().filter((line) => line === kMenu[0]).length, 1);

  visit.forgetLines();
  await visit.page.reload();
  assertLines((await visit.waitForLines(kArScene.length)).slice(0, kArScene.length), kArScene);
  await statusShows(visit.page, kReady);
  assert.equal(loads.at(-1).find(({ path }) => path === '/js/build.js').site, 'redeployed');
  await visit.close();
});
