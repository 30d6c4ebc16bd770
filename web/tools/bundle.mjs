// The page's three.js, as the page uses it: one minified bundle of what its modules name from
// three.js, and the glTF loader as a second entry that shares the bundle's code and adds only its
// own, so that a site without models never loads it. Shared code goes into chunks whose names
// carry a hash of their content.
import { build } from 'esbuild';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { kChunkNames } from './delivery.mjs';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// The names the page's import map gives each entry, and what each one exports.
export const kThreeEntries = {
  three: { specifier: 'three', file: 'three.js' },
  loader: { specifier: 'three/addons/loaders/GLTFLoader.js', file: 'gltf_loader.js',
            exports: ['GLTFLoader'] },
};

const kNamespaceUse = /\bTHREE\.([A-Za-z_$][\w$]*)/g;
const kNamedImport = /\bimport\s*\{([^}]*)\}\s*from\s*['"]three['"]/g;

// Every name the modules under `dir` take from three.js.
function namesUsed(dir) {
  const names = new Set();
  const files = readdirSync(dir, { recursive: true }).filter((file) => /\.m?js$/.test(file));
  for (const file of files) {
    const source = readFileSync(join(dir, file), 'utf8');
    for (const [, name] of source.matchAll(kNamespaceUse)) names.add(name);
    for (const [, list] of source.matchAll(kNamedImport)) {
      for (const item of list.split(',')) {
        const name = item.trim().split(/\s+as\s+/)[0];
        if (name) names.add(name);
      }
    }
  }
  return [...names].sort();
}

// The output files that `entry` loads, itself included, by path relative to `outDir`.
function reachable(outputs, entry, outDir) {
  const seen = new Set();
  const visit = (path) => {
    if (seen.has(path)) return;
    seen.add(path);
    for (const { path: imported } of outputs[path].imports) visit(imported);
  };
  visit(entry);
  return [...seen].map((path) => relative(outDir, resolve(webDir, path)));
}

// Writes the bundle into `outDir`; returns the files every page loads (`always`) and those only a
// site with models loads (`loader`), relative to `outDir`.
export async function bundleThree(pageDir, outDir) {
  const entryDir = mkdtempSync(join(tmpdir(), 'sitewalk-three-'));
  try {
    const entryPoints = {};
    for (const [key, { specifier, file, exports = namesUsed(pageDir) }] of Object.entries(kThreeEntries)) {
      const entry = join(entryDir, file);
      writeFileSync(entry, `export { ${exports.join(', ')} } from '${specifier}';\n`);
      entryPoints[key] = entry;
    }
    const { metafile } = await build({
      entryPoints: Object.values(entryPoints),
      absWorkingDir: webDir,
      nodePaths: [join(webDir, 'node_modules')],
      outdir: outDir,
      entryNames: '[name]',
      chunkNames: kChunkNames,
      bundle: true,
      splitting: true,
      format: 'esm',
      minify: true,
      target: 'es2022',
      metafile: true,
      logLevel: 'warning',
    });
    const entryOutput = (key) => Object.keys(metafile.outputs)
      .find((path) => metafile.outputs[path].entryPoint &&
                      resolve(webDir, metafile.outputs[path].entryPoint) === entryPoints[key]);
    const always = reachable(metafile.outputs, entryOutput('three'), outDir);
    const loader = reachable(metafile.outputs, entryOutput('loader'), outDir)
      .filter((path) => !always.includes(path));
    return { always, loader };
  } finally {
    rmSync(entryDir, { recursive: true, force: true });
  }
}
