// What the page needs before its first screen, named in index.html so that the browser asks for
// all of it at once: on a link with a long round trip, each level of imports found one after the
// other would cost a round trip of its own.
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, normalize } from 'node:path';

const kStaticImport = /^\s*import\s(?:[^;]*?\sfrom\s*)?['"](\.{1,2}\/[^'"]+)['"]/gm;
const kEntry = /<script type="module" src="([^"]+)"[^>]*><\/script>/;

// The modules `entry` (a path in `site`) imports without waiting, itself left out. A module the
// assembly writes later (the build's own) is named but not read.
function staticGraph(site, entry) {
  const seen = new Set([entry]);
  const visit = (path) => {
    if (!existsSync(join(site, path))) return;
    for (const [, specifier] of readFileSync(join(site, path), 'utf8').matchAll(kStaticImport)) {
      const imported = normalize(join(dirname(path), specifier));
      if (!seen.has(imported)) {
        seen.add(imported);
        visit(imported);
      }
    }
  };
  visit(entry);
  seen.delete(entry);
  return [...seen].sort();
}

// The page `html` with the preloads of `fetched` (the files its code fetches at start, such as the
// core module's wasm, largest first) and of its entry module's static imports.
export function withPreloads(site, html, fetched) {
  const [script, entry] = kEntry.exec(html);
  // The largest first: it is on its way while the small ones queue for the browser's connections.
  const links = [
    ...fetched.map((path) => `<link rel="preload" href="${path}" as="fetch" crossorigin>`),
    ...staticGraph(site, entry).map((path) => `<link rel="modulepreload" href="${path}">`),
  ];
  return html.replace(script, [...links, script].join('\n  '));
}
