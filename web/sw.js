// The guide's offline copy. Parks have poor signal, so everything the walk needs is saved on the
// first visit and served from that copy first. Each build has a cache of its own, and each open
// page stays on the build it started on: a new build, once saved completely, serves every page
// that starts from then on, while a page that was already running keeps getting its files from
// its own build's cache, which goes only when no page uses it. A page never gets files of two
// builds, and the worker never waits for the old build's pages to close.
//
// The site's assembly puts two constants in front of this file: kOffline ({prefix, cache,
// complete}: the caches' names and the key that marks a cache as complete) and kFiles (each file
// of the build, by path from this script, with the SHA-256 of its content).

const scope = new URL(self.registration.scope);

// Which build's cache each page runs on, kept in a cache of its own since the worker that reads
// it may be of a later build than the one that wrote it, or restarted.
const kPages = `${kOffline.prefix}pages`;
const pageRecord = (clientId) => `pages/${clientId}`;
const pageCaches = new Map();

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// A file of this build, or null. The server may already hold a later build (or, behind a cache,
// part of one): a file whose content is not this build's counts as missing.
async function fetchOwn(path, digest) {
  const response = await fetch(path, { cache: 'reload' });
  if (!response.ok) return null;
  const content = await response.clone().arrayBuffer();
  return hex(await crypto.subtle.digest('SHA-256', content)) === digest ? response : null;
}

async function tellPages(message) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  for (const page of pages) page.postMessage(message);
}

// Saves every file; the cache is marked complete only once all are in. A build with a file
// missing is not installed at all: the pages hear which files were missing, and the browser
// tries again at the next visit.
async function save() {
  const cache = await caches.open(kOffline.cache);
  const missing = [];
  await Promise.all(Object.entries(kFiles).map(async ([path, digest]) => {
    try {
      const response = await fetchOwn(path, digest);
      if (response) await cache.put(path, response);
      else missing.push(path);
    } catch {
      missing.push(path);
    }
  }));
  if (missing.length > 0) {
    await caches.delete(kOffline.cache);
    await tellPages({ cache: kOffline.cache, missing: missing.sort() });
    throw new Error(`missing ${missing.join(', ')}`);
  }
  await cache.put(kOffline.complete, new Response(''));
  await tellPages({ cache: kOffline.cache, saved: true });
  await self.skipWaiting();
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
  const used = new Set([kOffline.cache]);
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
    .filter((name) => name.startsWith(kOffline.prefix) && name !== kPages && !used.has(name));
  await Promise.all(unused.map((name) => caches.delete(name)));
}

// Pages that started before this worker (on an earlier build, or from the network on the first
// visit) go on with the build they have; those without a record have this one.
async function activate() {
  const records = await caches.open(kPages);
  for (const page of await self.clients.matchAll({ includeUncontrolled: true })) {
    if (!(await records.match(pageRecord(page.id)))) await recordPage(page.id, kOffline.cache);
  }
  await self.clients.claim();
  await dropUnused();
}

// The path of the build's file that a request asks for, or null for anything else (which goes
// to the network as if there were no worker). The page's own address, with any query, is the
// page.
function ownPath(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return null;
  }
  const path = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.hasOwn(kFiles, path) ? path : null;
}

async function respond(event, path) {
  const navigation = event.request.mode === 'navigate';
  const cacheName = navigation ? kOffline.cache : await cacheOfPage(event.clientId);
  if (navigation && event.resultingClientId) {
    event.waitUntil(recordPage(event.resultingClientId, cacheName)
      .then(() => dropUnused(event.resultingClientId)));
  }
  return (await caches.match(path, { cacheName })) ?? fetch(event.request);
}

self.addEventListener('install', (event) => event.waitUntil(save()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));
self.addEventListener('fetch', (event) => {
  const path = ownPath(event.request);
  if (path) event.respondWith(respond(event, path));
});
