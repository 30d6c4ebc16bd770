// The guide's offline copy, as the page sees it: registers the worker that keeps it and says in
// one line how far it is. All of it is quiet: the console carries the app's log alone.
import { kOffline } from './build.js';

const kListed = 3;

function listOf(paths) {
  const shown = paths.slice(0, kListed).join(', ');
  return paths.length > kListed ? `${shown} and ${paths.length - kListed} more` : shown;
}

// `own`: 'saving', 'ready', or the files missing from this build's copy; `update`: null, 'ready'
// (a newer build is saved and opens at the next start), or the files missing from it.
function describe({ own, update }) {
  if (own === 'saving') return 'Saving the guide for offline use…';
  if (own !== 'ready') return `Not ready for offline use: missing ${listOf(own)}`;
  if (update === 'ready') return 'Ready for offline use; an update opens at the next start';
  if (update) return `Ready for offline use; the update is missing ${listOf(update)}`;
  return 'Ready for offline use';
}

const ownCopyComplete = () =>
  caches.match(kOffline.complete, { cacheName: kOffline.cache }).then(Boolean, () => false);

export function startOffline(line) {
  const workers = navigator.serviceWorker;
  if (!workers) return;
  const state = { own: 'saving', update: null };
  const show = () => {
    line.textContent = describe(state);
    line.hidden = false;
  };
  const refresh = async () => {
    if (await ownCopyComplete()) state.own = 'ready';
    show();
  };

  // A worker serves each page its own build's files; one that takes over a page whose build it
  // does not hold (a new build deployed during a first visit) would serve it another build's.
  workers.addEventListener('controllerchange', async () => {
    if (await ownCopyComplete()) refresh();
    else location.reload();
  });
  workers.addEventListener('message', ({ data }) => {
    const own = data?.cache === kOffline.cache;
    if (Array.isArray(data?.missing)) state[own ? 'own' : 'update'] = data.missing;
    else if (data?.saved && !own) state.update = 'ready';
    refresh();
  });
  workers.startMessages();
  refresh();
  workers.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
    registration.addEventListener('updatefound', () => {
      registration.installing?.addEventListener('statechange', refresh);
    });
  }, () => {
    if (state.own === 'saving') state.own = ['sw.js'];
    show();
  });
}
