// Makes the static site: the page, the core module and the parts of three.js the page imports,
// in one folder that any static HTTPS server can serve as it is.
//   node web/tools/assemble.mjs [SITE_DIR]     (default: build-web/site in the repository)
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repoDir = resolve(webDir, '..');
const moduleDir = join(repoDir, 'build-web/src/platform/web');
const threeDir = join(webDir, 'node_modules/three');
const site = resolve(process.argv[2] ?? join(repoDir, 'build-web/site'));

const kPage = ['index.html', 'style.css', 'js'];
// A site's own models and sounds, from web/ or dropped into the site folder; each folder gets the
// listing the page reads instead of asking for files that are not there.
const kSiteFiles = ['models', 'sounds'];
const kModule = ['sitewalk_web.js', 'sitewalk_web.wasm'];
// Entry points of three.js; whatever they import by relative path comes along.
const kThreeEntries = ['build/three.module.js', 'examples/jsm/loaders/GLTFLoader.js'];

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

for (const owned of ['js', 'vendor']) rmSync(join(site, owned), { recursive: true, force: true });
for (const name of kPage) copy(join(webDir, name), join(site, name));
for (const name of kModule) copy(join(moduleDir, name), join(site, name));
for (const file of moduleGraph(threeDir, kThreeEntries)) {
  copy(join(threeDir, file), join(site, 'vendor/three', file));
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
}
console.log(`assembled ${site}`);
