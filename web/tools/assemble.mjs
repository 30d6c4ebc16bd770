// Makes the static site: the page with its modules minified, the core module and one minified
// bundle of what the page uses of three.js, its icons and web app manifest, and the worker that
// keeps an offline copy of exactly these files, in one folder that any static HTTPS server can
// serve as it is, with a compressed copy beside every file that compresses.
//   node web/tools/assemble.mjs [SITE_DIR]     (default: build-web/site in the repository)
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync,
         writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleThree, kThreeEntries } from './bundle.mjs';
import { compressBeside, isCompressedCopy } from './delivery.mjs';
import { icons } from './icons.mjs';
import { minifyModules } from './minify.mjs';
import { withPreloads } from './preload.mjs';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = resolve(webDir, '..');
const moduleDir = join(repoDir, 'build-web/src/hosts/web');
const site = resolve(process.argv[2] ?? join(repoDir, 'build-web/site'));

const kPage = ['index.html', 'style.css', 'js', 'preview.html', 'preview.css'];
// A site's own models and sounds, from web/ or dropped into the site folder; each folder gets the
// listing the page reads instead of asking for files that are not there.
const kSiteFiles = ['models', 'sounds'];
const kSiteFile = 'sites.geojson';
const kModule = ['sitewalk_web.js', 'sitewalk_web.wasm'];
// The preview's module, apart from the guide's so that the phone's page loads none of it.
const previewModuleDir = join(repoDir, 'build-web/src/preview');
const kPreviewModule = ['sitewalk_preview.js', 'sitewalk_preview.wasm'];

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

function fail(message) {
  console.error(`assemble: ${message}`);
  process.exit(1);
}

function copy(from, to) {
  if (!existsSync(from)) fail(`missing ${relative(process.cwd(), from)}`);
  mkdirSync(dirname(to), { recursive: true });
  cpSync(from, to, { recursive: true });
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
for (const name of kPreviewModule) {
  copy(join(previewModuleDir, name), join(site, name));
  shipped.push(name);
}
const pagePath = join(site, 'index.html');
writeFileSync(pagePath, withPreloads(site, readFileSync(pagePath, 'utf8'), ['sitewalk_web.wasm']));
// After the preloads, which read the modules' imports line by line.
await minifyModules(join(site, 'js'));
const three = await bundleThree(join(webDir, 'js'), join(site, 'vendor'));
shipped.push(...three.always.map((path) => join('vendor', path)));
const listed = {};
for (const folder of kSiteFiles) {
  const source = join(webDir, folder);
  const target = join(site, folder);
  if (existsSync(source)) copy(source, target);
  mkdirSync(target, { recursive: true });
  const names = readdirSync(target, { withFileTypes: true })
    .filter((entry) => entry.isFile() && entry.name !== 'index.json' && !isCompressedCopy(entry.name))
    .map((entry) => entry.name)
    .sort();
  writeFileSync(join(target, 'index.json'), `${JSON.stringify(names)}\n`);
  listed[folder] = names;
  shipped.push(`${folder}/index.json`, ...names.map((name) => `${folder}/${name}`));
}
// A site file dropped into the site folder (its models and sounds in the folders above) replaces
// the core's built-in site table; the folder's own listing tells the page whether there is one.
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
// The glTF loader is part of the copy only where there is a model to load; the worker saves it
// on request for a page whose site file, given by address, names models.
const loader = three.loader.map((path) => join('vendor', path));
const optional = listed.models.length > 0 ? [] : loader;
if (optional.length === 0) shipped.push(...loader);

// The build's id is a hash of all its files and of the worker's code, so that any change makes a
// new offline copy, and the worker script changes with it, which is how browsers notice a new
// build.
const digestOf = (path) => sha256(readFileSync(join(site, path)));
const digests = (paths) => Object.fromEntries(paths.sort().map((path) => [path, digestOf(path)]));
const files = digests(shipped);
const optionalFiles = digests(optional);
const worker = readFileSync(join(webDir, kWorker), 'utf8');
const build = sha256(JSON.stringify([files, optionalFiles]) + worker).slice(0, 16);
const offline = {
  prefix: kCachePrefix,
  cache: `${kCachePrefix}${build}`,
  kept: `${kCachePrefix}kept`,
  complete: 'offline-complete',
  loader: loader.find((path) => path.endsWith(kThreeEntries.loader.file)),
};
writeFileSync(join(site, kBuildModule),
              '// The build this page belongs to, and the names of its offline copy.\n' +
              `export const kOffline = ${JSON.stringify(offline)};\n`);
files[kBuildModule] = digestOf(kBuildModule);
writeFileSync(join(site, kWorker),
              `const kOffline = ${JSON.stringify(offline)};\n` +
              `const kFiles = ${JSON.stringify(files, null, 1)};\n` +
              `const kOptionalFiles = ${JSON.stringify(optionalFiles, null, 1)};\n\n${worker}`);
compressBeside(site, [...Object.keys(files), ...optional, kWorker]);
console.log(`assembled ${site} (build ${build})`);
