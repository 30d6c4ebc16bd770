// The static server: content types the browser insists on, nothing outside the site, compressed
// copies for browsers that accept them, and what browsers may keep.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { compressBeside } from '../tools/delivery.mjs';
import { serve } from '../tools/serve.mjs';

let server;
let port;
before(async () => {
  const dir = mkdtempSync(join(tmpdir(), 'sitewalk-serve-'));
  writeFileSync(join(dir, 'secret.txt'), 'outside the site');
  const root = join(dir, 'site');
  mkdirSync(join(root, 'js'), { recursive: true });
  writeFileSync(join(root, 'index.html'), '<!doctype html>');
  writeFileSync(join(root, 'core.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  writeFileSync(join(root, 'js/main.js'), '');
  writeFileSync(join(root, 'js/tool.mjs'), '');
  writeFileSync(join(root, 'js/chunk-AB12CD34.js'), 'export const a = 1;\n'.repeat(100));
  compressBeside(root, ['index.html', 'js/chunk-AB12CD34.js']);
  server = await serve(root, 0);
  port = server.address().port;
});
after(() => new Promise((done) => {
  server.close(done);
  server.closeAllConnections();
}));

// A raw request, so that the path reaches the server exactly as written.
const get = (path, headers = {}) => new Promise((done, failed) => {
  const req = request({ host: '127.0.0.1', port, path, headers }, (response) => {
    const body = [];
    response.on('data', (data) => body.push(data));
    response.on('end', () => done({
      status: response.statusCode, type: response.headers['content-type'], headers: response.headers,
      body: Buffer.concat(body),
    }));
  });
  req.on('error', failed);
  req.end();
});

const kCases = [
  { path: '/', status: 200, type: 'text/html; charset=utf-8' },
  { path: '/index.html?log', status: 200, type: 'text/html; charset=utf-8' },
  { path: '/core.wasm', status: 200, type: 'application/wasm' },
  { path: '/js/main.js', status: 200, type: 'text/javascript; charset=utf-8' },
  { path: '/js/tool.mjs', status: 200, type: 'text/javascript; charset=utf-8' },
  { path: '/missing.js', status: 404 },
  { path: '/../secret.txt', status: 404 },
  { path: '/js/../../secret.txt', status: 404 },
  { path: '/%2e%2e/secret.txt', status: 404 },
  { path: '/..%2fsecret.txt', status: 404 },
  { path: '/js/..%2f..%2fsecret.txt', status: 404 },
  { path: '/%E0%A4%A', status: 404 },
  { path: '/index.html%00', status: 404 },
];

test('the server answers each path with its status and content type', async () => {
  for (const { path, status, type } of kCases) {
    const answer = await get(path);
    assert.equal(answer.status, status, path);
    if (type) assert.equal(answer.type, type, path);
  }
});

const kEncodings = [
  { path: '/', accept: 'gzip, deflate, br', encoding: 'br' },
  { path: '/js/chunk-AB12CD34.js', accept: 'gzip', encoding: 'gzip' },
  { path: '/js/chunk-AB12CD34.js', accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip' },
  { path: '/js/chunk-AB12CD34.js', accept: '', encoding: undefined },
  { path: '/js/main.js', accept: 'gzip, br', encoding: undefined },
];

test('a compressed copy goes to a browser that accepts its encoding, the file itself to others', async () => {
  for (const { path, accept, encoding } of kEncodings) {
    const { headers, body } = await get(path, { 'Accept-Encoding': accept });
    assert.equal(headers['content-encoding'], encoding, `${path} for ${accept}`);
    assert.equal(headers.vary, 'Accept-Encoding');
    assert.equal(Number(headers['content-length']), body.length);
    if (encoding === 'gzip') assert.match(gunzipSync(body).toString(), /^export const a/);
  }
});

test('a name that carries a hash of its content is kept for good; other files are asked again and answered 304 while unchanged', async () => {
  const chunk = await get('/js/chunk-AB12CD34.js');
  assert.equal(chunk.headers['cache-control'], 'public, max-age=31536000, immutable');
  const page = await get('/', { 'Accept-Encoding': 'gzip' });
  assert.equal(page.headers['cache-control'], 'no-cache');
  const again = await get('/', { 'Accept-Encoding': 'gzip', 'If-None-Match': page.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const otherEncoding = await get('/', { 'Accept-Encoding': 'br', 'If-None-Match': page.headers.etag });
  assert.equal(otherEncoding.status, 200);
});
