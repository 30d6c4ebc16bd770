// A static server for the assembled site, on loopback only (which browsers count as a secure
// context, as they do HTTPS). It sends a file's compressed copy where the browser accepts it, and
// lets browsers keep what they fetched: files with a hash in their name for good, the others
// asked again each time, answered with 304 when they have not changed.
//   node web/tools/serve.mjs [ROOT] [PORT]     (defaults: build-web/site, 8080; port 0 picks one)
// It prints "serving http://127.0.0.1:PORT/" once it listens.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { kEncodings, kHashedName } from './delivery.mjs';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.glb': 'model/gltf-binary',
  '.gltf': 'model/gltf+json',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
};

// Cross-origin isolation gives the page fine-grained timers, which the benchmark reads; the site
// loads nothing from other origins, so it costs nothing.
const kHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};
const kForGood = 'public, max-age=31536000, immutable';
const kAskAgain = 'no-cache';

// The file under `root` that a request path names, or null when it names none (outside the
// root, malformed, or not a file). A directory serves its index.html.
export function resolveFile(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(new URL(urlPath, 'http://host').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  let file = resolve(root, `.${path}`);
  if (file !== root && !file.startsWith(root + sep)) return null;
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// The encodings a request's Accept-Encoding allows, as names.
function accepted(header = '') {
  return new Set(header.split(',').map((item) => item.trim().split(';'))
    .filter(([, q]) => !/^\s*q\s*=\s*0(\.0*)?\s*$/.test(q ?? ''))
    .map(([name]) => name.trim().toLowerCase()));
}

// What to send for `file`: the file itself or its compressed copy, with the headers that say
// which, and an entity tag that changes with the file and the encoding.
function representation(file, acceptEncoding) {
  const allowed = accepted(acceptEncoding);
  const encoding = kEncodings.find(({ name, suffix }) => allowed.has(name) && existsSync(file + suffix));
  const sent = encoding ? file + encoding.suffix : file;
  const original = statSync(file);
  return {
    sent,
    headers: {
      'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
      'Content-Length': statSync(sent).size,
      ...(encoding ? { 'Content-Encoding': encoding.name } : {}),
      Vary: 'Accept-Encoding',
      ETag: `"${original.size}-${Math.round(original.mtimeMs)}-${encoding?.name ?? 'identity'}"`,
      'Cache-Control': kHashedName.test(file) ? kForGood : kAskAgain,
      ...kHeaders,
    },
  };
}

export function serve(rootDir, port) {
  const root = resolve(rootDir);
  const server = createServer((request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD'
      ? resolveFile(root, request.url) : null;
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store', ...kHeaders })
        .end('not found\n');
      return;
    }
    const { sent, headers } = representation(file, request.headers['accept-encoding']);
    if (request.headers['if-none-match'] === headers.ETag) {
      const { 'Content-Length': length, ...unchanged } = headers;
      response.writeHead(304, unchanged).end();
      return;
    }
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else createReadStream(sent).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
  const root = process.argv[2] ?? join(repoDir, 'build-web/site');
  const server = await serve(root, Number(process.argv[3] ?? 8080));
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
