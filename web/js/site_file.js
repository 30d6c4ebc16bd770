// The page's own site file, when it has one: ?sites=URL (this page's origin only), else a
// sites.geojson beside the page. Its sites replace the built-in table in the core, and their models
// and sounds are the files it names, in the models/ and sounds/ folders beside it, as the site's
// own models and sounds are for the built-in table. The core reads and checks the file
// (Module.useSites), so the rules live in one place.
import { fileExists } from './files.js';

const kBeside = 'sites.geojson';

// The site file (its address, whether the page was given it by address, its folder) and each
// site by name; null for the built-in table.
let given = null;

// How each site's object is drawn, by site name: {base, height} (docs/site-file.md), and the
// core's placeholder where the site has a built-in site's name.
let looks = new Map();
const kDefaultLook = { base: 'ground', height: null, placeholder: null };
const looksOf = (sites) => new Map(sites.map(({ name, base, height, placeholder }) =>
  [name, { base, height, placeholder }]));

export const siteLook = (template) => looks.get(template) ?? kDefaultLook;

// Hands the site file to the core before the app is made; false without one. Throws an Error
// with one line for a file that cannot be used.
export async function useSiteFile(Module, params) {
  const asked = params.get('sites');
  if (asked === null && !(await fileExists(`./${kBeside}`))) {
    looks = looksOf(Module.builtInSites());
    return false;
  }
  const url = new URL(asked ?? kBeside, location.href);
  const name = asked ?? kBeside;
  if (url.origin !== location.origin) {
    throw new Error(`${name}: a site file must come from this page's origin`);
  }
  const response = await fetch(url).catch(() => null);
  if (!response?.ok) throw new Error(`${name}: cannot fetch the site file`);
  // The core reads the bytes as the command reads a file: the same size limit in bytes, the same
  // JSON reader with the same bounds, the same one-line messages.
  const bytes = await response.arrayBuffer();
  const answer = Module.useSites(bytes, name);
  if (answer.error !== undefined) throw new Error(answer.error);
  nameGuide(answer.name, answer.shortName);
  // Features become sites one for one, in order; a site whose feature names no model has none, so
  // that the page asks for no file the author did not name.
  const { features } = JSON.parse(new TextDecoder().decode(bytes));
  const named = features.map((feature) => Object.hasOwn(feature.properties, 'model'));
  given = {
    url,
    byAddress: asked !== null,
    folder: new URL('.', url),
    sites: new Map(answer.sites.map((site, i) => [site.name, { ...site, model: named[i] ? site.model : null }])),
  };
  looks = looksOf(answer.sites);
  return true;
}

// The collection's name names the guide: the page's title, and the name under its icon on a home
// screen.
function nameGuide(name, shortName) {
  if (name === '') return;
  document.title = name;
  document.querySelector('meta[name="apple-mobile-web-app-title"]')
    ?.setAttribute('content', shortName || name);
}

// The page stops with `message` on screen in place of the guide.
export function showSiteFileError(message) {
  document.getElementById('scene').hidden = true;
  const shown = document.getElementById('site-file-error');
  shown.textContent = message;
  shown.hidden = false;
}

const modelUrl = (model) => new URL(`models/${model}`, given.folder).href;
const soundUrl = (sound) => new URL(`sounds/${sound}`, given.folder).href;

// The URL of the model the site file names for `template`: null for a site it names none for,
// undefined without a site file.
export function siteModelUrl(template) {
  if (given === null) return undefined;
  const model = given.sites.get(template)?.model;
  return model ? modelUrl(model) : null;
}

// The URLs of the recording the site file names for `template` (none for a silent site); null
// without a site file.
export function siteSoundUrls(template) {
  if (given === null) return null;
  const site = given.sites.get(template);
  return site?.sound ? [soundUrl(site.sound)] : [];
}

// The files of a site file given by address, which the site's assembly did not see: the file,
// its models and its sounds. Null otherwise.
export function siteFileFiles() {
  if (!given?.byAddress) return null;
  const sites = [...given.sites.values()];
  return {
    file: given.url.href,
    models: sites.filter(({ model }) => model).map(({ model }) => modelUrl(model)),
    sounds: sites.filter(({ sound }) => sound).map(({ sound }) => soundUrl(sound)),
  };
}
