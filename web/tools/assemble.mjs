// Makes the static site: the page, the core module and the parts of three.js the page imports,
// its icons and web app manifest, and the worker that keeps an offline copy of exactly these
// files, in one folder that any static HTTPS server can serve as it is.
//   node web/tools/assemble.mjs [SITE_DIR]     (default: build-web/site in the repository)
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync,
         writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { icons } from './icons.mjs';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = resolve(webDir, '..');
const moduleDir = join(repoDir, 'build-web/src/platform/web');
const threeDir = join(webDir, 'node_modules/three');
const site = resolve(process.argv[2] ?? join(repoDir, 'build-web/site'));

const kPage = ['index.html', 'style.css', 'js'];
// A site's own models and sounds, from web/ or dropped into the site folder; each folder gets the
// listing the page reads instead of asking for files that are not there.
const kSiteFiles = ['models', 'sounds'];
const kSiteFile = 'sites.geojson';
const kModule = ['sitewalk_web.js', 'sitewalk_web.wasm'];
// Entry points of three.js; whatever they import by relative path comes along.
const kThreeEntries = ['build/three.module.js', 'examples/jsm/loaders/GLTFLoader.js'];

// The worker (a template, completed here with the build's file list) and the module that tells the
// page which build it belongs to.
const kWorker = 'sw.js';
const kBuildModule = 'js/build.js';
const kCachePrefix = 'sitewalk-';

const kManifest = {
  name: 'sitewalk',
  short_name: 'sitewalk',
  description: 'An augmented-reality guide for a walk past its sites',
  id: './',
  start_url: './',
  scope: './',
  // The system's status bar stays: on a long walk the visitor watches the battery.
  display: 'standalone',
  orientation: 'portrait',
  background_color: '#000000',
  theme_color: '#000000',
};

const kRelativeImport =
  /\b(?:from\s*|import\s*\(?\s*)['"](\.{1,2}\/[^'"]+)['"]/g;

function fail(message) {
  console.error(`assemble: ${message}`);
  process.exit(1);
}

function copy(from, to) {
  if (!existsSync(from)) fail(`missing ${relative(process.cwd(), from)}`);
  mkdirSync(dirname(to), { recursive: true });
  cpSync(from, to, { recursive: true });
}

// The files of a module graph inside `root`, from `entries` along relative imports.
function moduleGraph(root, entries) {
  const seen = new Set();
  const visit = (file) => {
    if (seen.has(file)) return;
    seen.add(file);
    const path = join(root, file);
    if (!existsSync(path)) fail(`missing ${relative(process.cwd(), path)}`);
    for (const [, specifier] of readFileSync(path, 'utf8').matchAll(kRelativeImport)) {
      visit(relative(root, resolve(dirname(path), specifier)));
    }
  };
  entries.forEach(visit);
  return [...seen];
}

// The files under `dir`, as paths relative to it.
function filesUnder(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => relative(dir, join(entry.parentPath ?? entry.path, entry.name)));
}

const sha256 = (content) => createHash('sha256').update(content).digest('hex');

// Every file the site ships, by path in the site: what the worker saves for offline use.
const shipped = [];

for (const owned of ['js', 'vendor', 'icons']) {
  rmSync(join(site, owned), { recursive: true, force: true });
}
for (const name of kPage) {
  const target = join(site, name);
  copy(join(webDir, name), target);
  shipped.push(...(statSync(target).isDirectory()
    ? filesUnder(target).map((path) => join(name, path)) : [name]));
}
for (const name of kModule) {
  copy(join(moduleDir, name), join(site, name));
  shipped.push(name);
}
for (const file of moduleGraph(threeDir, kThreeEntries)) {
  copy(join(threeDir, file), join(site, 'vendor/three', file));
  shipped.push(join('vendor/three', file));
}
for (const folder of kSiteFiles) {
  const source = join(webDir, folder);
  const target = join(site, folder);
  if (existsSync(source)) copy(source, target);
  mkdirSync(target, { recursive: true });
  const names = readdirSync(target, { withFileTypes: true })
    .filter((entry) => entry.isFile() && entry.name !== 'index.json')
    .map((entry) => entry.name)
    .sort();
  writeFileSync(join(target, 'index.json'), `${JSON.stringify(names)}\n`);
  shipped.push(`${folder}/index.json`, ...names.map((name) => `${folder}/${name}`));
}
// A site file dropped into the site folder (its models and sounds beside it) replaces the core's
// built-in site table; the folder's own listing tells the page whether there is one.
const siteFile = existsSync(join(site, kSiteFile)) ? [kSiteFile] : [];
writeFileSync(join(site, 'index.json'), `${JSON.stringify(siteFile)}\n`);
shipped.push('index.json', ...siteFile);

mkdirSync(join(site, 'icons'));
const iconList = icons();
for (const { src, png } of iconList) {
  writeFileSync(join(site, src), png);
  shipped.push(src);
}
// The site file's collection names the guide on a home screen; the page checks the file itself.
const guide = siteFile.length ? JSON.parse(readFileSync(join(site, kSiteFile), 'utf8')) : {};
const named = typeof guide.name === 'string' && guide.name !== ''
  ? { name: guide.name, short_name: guide.shortName || guide.name } : {};
const manifest = { ...kManifest, ...named, icons: iconList.map(({ png, ...icon }) => icon) };
writeFileSync(join(site, 'manifest.json'), `${JSON.stringify(manifest, null, 2)}\n`);
shipped.push('manifest.json');

// The build's id is a hash of all its files and of the worker's code, so that any change makes a
// new offline copy, and the worker script changes with it, which is how browsers notice a new
// build.
const digestOf = (path) => sha256(readFileSync(join(site, path)));
const files = Object.fromEntries(shipped.sort().map((path) => [path, digestOf(path)]));
const worker = readFileSync(join(webDir, kWorker), 'utf8');
const build = sha256(JSON.stringify(files) + worker).slice(0, 16);
const offline = { prefix: kCachePrefix, cache: `${kCachePrefix}${build}`, complete: 'offline-complete' };
writeFileSync(join(site, kBuildModule),
              '// The build this page belongs to, and the names of its offline copy.\n' +
              `export const kOffline = ${JSON.stringify(offline)};\n`);
files[kBuildModule] = digestOf(kBuildModule);
writeFileSync(join(site, kWorker),
              `const kOffline = ${JSON.stringify(offline)};\n` +
              `const kFiles = ${JSON.stringify(files, null, 1)};\n\n${worker}`);
console.log(`assembled ${site} (build ${build})`);
