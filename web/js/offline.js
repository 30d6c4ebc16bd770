// The guide's offline copy, as the page sees it: registers the worker that keeps it and says in
// one line what a reload without network would do. All of it is quiet: the console carries the
// app's log alone.
import { kOffline } from './build.js';

const kListed = 3;

function listOf(paths) {
  const shown = paths.slice(0, kListed).join(', ');
  return paths.length > kListed ? `${shown} and ${paths.length - kListed} more` : shown;
}

// `own`: 'saving', 'ready', or the files missing from this build's copy; `replaced`: files of it
// found damaged and fetched afresh; `update`: null, 'ready' (a newer build is saved and opens at
// the next start), or the files missing from it; `kept`: null, 'saving', or the files of the
// page's site file that could not be kept.
function describe({ own, replaced, update, kept }) {
  const saving = 'Saving the guide for offline use…';
  if (own === 'saving') return saving;
  // A newer build saved whole is what opens offline, whatever this page's own copy lacks.
  const ownMissing = own === 'ready' || update === 'ready' ? [] : own;
  if (ownMissing.length === 0 && kept === 'saving') return saving;
  const missing = [...ownMissing, ...(Array.isArray(kept) ? kept : [])];
  if (missing.length > 0) return `Not ready for offline use: missing ${listOf(missing)}`;
  const notes = [];
  if (replaced.length > 0) notes.push(`replaced damaged ${listOf(replaced)}`);
  if (update === 'ready') notes.push('an update opens at the next start');
  else if (update) notes.push(`the update is missing ${listOf(update)}`);
  return ['Ready for offline use', ...notes].join('; ');
}

const ownCopyComplete = () =>
  caches.match(kOffline.complete, { cacheName: kOffline.cache }).then(Boolean, () => false);

// `siteFile`: {file, models, sounds}, the files of a site file the page was given by address,
// which the worker keeps beside the build (null without one).
export function startOffline(line, siteFile = null) {
  const workers = navigator.serviceWorker;
  if (!workers) return;
  const siteFiles = siteFile && [siteFile.file, ...siteFile.models, ...siteFile.sounds,
                                 ...(siteFile.models.length > 0 ? [kOffline.loader] : [])];
  const state = { own: 'saving', replaced: [], update: null, kept: siteFiles && 'saving' };
  const show = () => {
    line.textContent = describe(state);
    line.hidden = false;
  };
  const refresh = async () => {
    if (state.own === 'saving' && await ownCopyComplete()) state.own = 'ready';
    show();
  };
  const ask = () => {
    workers.controller?.postMessage({ report: true });
    if (siteFiles) workers.controller?.postMessage({ keep: siteFiles });
  };

  // A worker that takes over a page whose build it does not hold (a new build deployed during a
  // first visit) leaves the walk under way alone: the new build opens at the next start.
  workers.addEventListener('controllerchange', () => {
    ask();
    refresh();
  });
  workers.addEventListener('message', ({ data }) => {
    const own = data?.cache === kOffline.cache;
    if (Array.isArray(data?.missing)) {
      state[own ? 'own' : 'update'] = data.missing;
    } else if (data?.saved) {
      if (own) Object.assign(state, { own: 'ready', replaced: data.replaced ?? [] });
      else state.update = 'ready';
    }
    if (own && Array.isArray(data?.keptMissing)) state.kept = data.keptMissing;
    refresh();
  });
  workers.startMessages();
  refresh();
  ask();
  workers.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
    registration.addEventListener('updatefound', () => {
      registration.installing?.addEventListener('statechange', refresh);
    });
  }, () => {
    if (state.own === 'saving') state.own = ['sw.js'];
    show();
  });
}
