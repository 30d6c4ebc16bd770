// The guide's offline copy. Parks have poor signal, so everything the walk needs is saved on the
// first visit and served from that copy first. Each build has a cache of its own, and each open
// page stays on the build it started on: a new build, once saved completely, serves every page
// that starts from then on, while a page that was already running keeps getting its files from
// its own build's cache, which goes only when no page uses it. The worker never waits for the
// old build's pages to close.
//
// Each start of a page checks the copy against the build's hashes: a file that is gone or whose
// bytes are not the build's is dropped and fetched afresh, and the page hears what was replaced
// or is still missing.
//
// The site's assembly puts three constants in front of this file: kOffline (the caches' names,
// the key that marks a cache as complete, the path of the model loader), kFiles (each file of the
// build, by path from this script, with the SHA-256 of its content) and kOptionalFiles (files of
// the build that are saved only when a page asks for them).

const scope = new URL(self.registration.scope);

// Which build's cache each page runs on, kept in a cache of its own since the worker that reads
// it may be of a later build than the one that wrote it, or restarted.
const kPages = `${kOffline.prefix}pages`;
const pageRecord = (clientId) => `pages/${clientId}`;
const pageCaches = new Map();

// A site's models and sounds with their listings: a page starts without them, and they may be
// large.
const kSiteData = /^(models|sounds)\//;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
const digestOf = async (response) => hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
const buildDigest = (path) => kFiles[path] ?? kOptionalFiles[path];

// A file of this build, or null. The page has usually just loaded it, so the browser's HTTP cache
// is asked first and the network only when that copy is absent or not this build's: the server
// may already hold a later build (or, behind a cache, part of one), and a file whose content is
// not this build's counts as missing.
async function fetchOwn(path) {
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(path, { cache });
    if (response.ok && (await digestOf(response.clone())) === buildDigest(path)) return response;
  }
  return null;
}

async function tellPages(message) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  for (const page of pages) page.postMessage(message);
}

// Puts each of `paths` into `cache`; the paths that could not be fetched.
async function fill(cache, paths) {
  const missing = [];
  await Promise.all(paths.map(async (path) => {
    try {
      const response = await fetchOwn(path);
      if (response) await cache.put(path, response);
      else missing.push(path);
    } catch {
      missing.push(path);
    }
  }));
  return missing.sort();
}

// Saves every file; the cache is marked complete only once all are in. A build with a file
// missing is not installed at all: the pages hear which files were missing, and the browser
// tries again at the next visit.
async function save() {
  const cache = await caches.open(kOffline.cache);
  const missing = await fill(cache, Object.keys(kFiles));
  if (missing.length > 0) {
    await caches.delete(kOffline.cache);
    await tellPages({ cache: kOffline.cache, missing });
    throw new Error(`missing ${missing.join(', ')}`);
  }
  await cache.put(kOffline.complete, new Response(''));
  await tellPages({ cache: kOffline.cache, saved: true });
  await self.skipWaiting();
}

// What the checks since the last start of a page found: files found damaged and replaced, files
// still missing; and the check or repair under way, if any.
const copyState = { replaced: [], missing: [], repair: Promise.resolve() };

// Files among `paths` that are not as the build has them in its copy: gone (`absent`) or with
// other bytes (`damaged`). Those are dropped, and with them the mark of a complete copy.
async function audit(paths) {
  const cache = await caches.open(kOffline.cache);
  const absent = [];
  const damaged = [];
  await Promise.all(paths.map(async (path) => {
    const response = await cache.match(path);
    if (!response) absent.push(path);
    else if ((await digestOf(response)) !== kFiles[path]) damaged.push(path);
  }));
  if (absent.length + damaged.length > 0) {
    await cache.delete(kOffline.complete);
    await Promise.all(damaged.map((path) => cache.delete(path)));
  }
  return { absent, damaged };
}

async function repair({ absent, damaged }) {
  if (absent.length + damaged.length === 0) return;
  const cache = await caches.open(kOffline.cache);
  const missing = await fill(cache, [...absent, ...damaged]);
  copyState.missing = [...copyState.missing, ...missing].sort();
  copyState.replaced = [...copyState.replaced, ...damaged.filter((path) => !missing.includes(path))].sort();
  if (copyState.missing.length === 0) await cache.put(kOffline.complete, new Response(''));
  await tellPages(report());
}

function report() {
  return copyState.missing.length > 0
    ? { cache: kOffline.cache, missing: copyState.missing }
    : { cache: kOffline.cache, saved: true, replaced: copyState.replaced };
}

// Checks the copy once per start of a page, one check at a time: first the files the page needs
// to start, which its navigation waits for, then the site's models and sounds, which may be
// large, while the page starts. Resolves to what the first check found.
function checkCopy() {
  const paths = Object.keys(kFiles);
  const first = copyState.repair.then(() => {
    copyState.replaced = [];
    copyState.missing = [];
    return audit(paths.filter((path) => !kSiteData.test(path)));
  });
  copyState.repair = first.then(repair)
    .then(() => audit(paths.filter((path) => kSiteData.test(path))))
    .then(repair);
  return first;
}

async function recordPage(clientId, cacheName) {
  pageCaches.set(clientId, cacheName);
  await (await caches.open(kPages)).put(pageRecord(clientId), new Response(cacheName));
}

async function cacheOfPage(clientId) {
  if (!pageCaches.has(clientId)) {
    const record = await caches.match(pageRecord(clientId), { cacheName: kPages });
    pageCaches.set(clientId, record ? await record.text() : kOffline.cache);
  }
  return pageCaches.get(clientId);
}

// Drops the records of closed pages and the caches of builds that no open page runs on. The page
// `starting` may not be open yet: its navigation is what recorded it.
async function dropUnused(starting) {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true }))
    .map(({ id }) => id));
  open.add(starting);
  const records = await caches.open(kPages);
  const used = new Set([kOffline.cache, kPages, kOffline.kept]);
  for (const request of await records.keys()) {
    const clientId = new URL(request.url).pathname.split('/').pop();
    if (open.has(clientId)) {
      used.add(await (await records.match(request)).text());
    } else {
      await records.delete(request);
      pageCaches.delete(clientId);
    }
  }
  const unused = (await caches.keys())
    .filter((name) => name.startsWith(kOffline.prefix) && !used.has(name));
  await Promise.all(unused.map((name) => caches.delete(name)));
}

// Pages that started before this worker (on an earlier build, or from the network on the first
// visit) go on with the build they have; those without a record have this one. Earlier builds'
// caches go at the next start of a page, not here: a page that is starting on one is not yet
// among the open pages.
async function activate() {
  const records = await caches.open(kPages);
  for (const page of await self.clients.matchAll({ includeUncontrolled: true })) {
    if (!(await records.match(pageRecord(page.id)))) await recordPage(page.id, kOffline.cache);
  }
  await self.clients.claim();
}

// The path of a file of the build or of the site that a request asks for, or null for another
// origin or method (which goes to the network as if there were no worker). The page's own
// address, with any query, is the page.
function ownPath(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return null;
  }
  return url.pathname.slice(scope.pathname.length) || 'index.html';
}

const listOf = (paths) => paths.join(', ');

// What a page gets in place of the guide when its copy lacks files the page needs to start and
// the network cannot bring them.
function cannotStart(paths) {
  const text = `Not ready for offline use: missing ${listOf(paths)}. ` +
               'Connect to the network and open the guide again.';
  const html = text.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
  return new Response(
    '<!doctype html><meta charset="utf-8"><meta name="viewport" content="width=device-width">' +
    '<meta name="color-scheme" content="dark"><title>sitewalk</title>' +
    '<p id="offline-status" role="status" style="font: 1.1rem/1.5 system-ui, sans-serif; ' +
    `margin: 2rem 1.5rem">${html}</p>`,
    { status: 503, headers: { 'Content-Type': 'text/html; charset=utf-8' } });
}

async function navigate(event, path) {
  const { absent, damaged } = await checkCopy();
  event.waitUntil(copyState.repair);
  // Recorded before the page exists, so that a worker of a later build taking over meanwhile
  // finds the record.
  if (event.resultingClientId) {
    await recordPage(event.resultingClientId, kOffline.cache);
    event.waitUntil(dropUnused(event.resultingClientId));
  }
  const bad = [...absent, ...damaged];
  const page = await caches.match(path, { cacheName: kOffline.cache });
  if (page && bad.length === 0) return page;
  try {
    return await fetch(event.request);
  } catch {
    return cannotStart(bad.length > 0 ? bad.sort() : [path]);
  }
}

async function respond(event, path) {
  if (Object.hasOwn(kFiles, path) || Object.hasOwn(kOptionalFiles, path)) {
    const cacheName = await cacheOfPage(event.clientId);
    const copy = await caches.match(path, { cacheName });
    if (copy) return copy;
  } else {
    const kept = await caches.match(event.request, { cacheName: kOffline.kept });
    if (kept) return kept;
  }
  return fetch(event.request);
}

// Keeps the files of a site file that a page was given by address (the file, its models and
// sounds, and the model loader when it names a model), so that the page starts offline too. A
// file of the build goes into the build's copy; a file the server does not have is kept as that
// answer, so that offline the page meets what it met online; one that cannot be fetched now is
// missing unless an earlier copy is kept.
async function keep(urls) {
  const kept = await caches.open(kOffline.kept);
  const paths = urls.map((url) => ownPath(new Request(new URL(url, scope)))).filter(Boolean);
  const own = paths.filter((path) => buildDigest(path));
  // The optional files are the loader and what only it imports: one of them asks for all.
  const optional = own.some((path) => Object.hasOwn(kOptionalFiles, path)) ? Object.keys(kOptionalFiles) : [];
  const missing = await fill(await caches.open(kOffline.cache), optional);
  await Promise.all(paths.filter((path) => !own.includes(path)).map(async (path) => {
    try {
      const response = await fetch(path, { cache: 'no-cache' });
      if (response.ok || response.status === 404) await kept.put(path, response);
      else if (!(await kept.match(path))) missing.push(path);
    } catch {
      if (!(await kept.match(path))) missing.push(path);
    }
  }));
  return { cache: kOffline.cache, keptMissing: missing.sort() };
}

const copyComplete = () => caches.match(kOffline.complete, { cacheName: kOffline.cache });

// A page asks how the copy stands when it starts and when this worker takes it over; a worker
// started since the last check (they are stopped when idle) checks again.
async function answer(source, data) {
  if (data?.report) {
    await copyState.repair;
    if (!(await copyComplete())) {
      await checkCopy();
      await copyState.repair;
    }
    source.postMessage(report());
  } else if (Array.isArray(data?.keep)) {
    source.postMessage(await keep(data.keep));
  }
}

self.addEventListener('install', (event) => event.waitUntil(save()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));
self.addEventListener('message', (event) => event.waitUntil(answer(event.source, event.data)));
self.addEventListener('fetch', (event) => {
  const path = ownPath(event.request);
  if (!path) return;
  event.respondWith(event.request.mode === 'navigate' && Object.hasOwn(kFiles, path)
    ? navigate(event, path) : respond(event, path));
});
