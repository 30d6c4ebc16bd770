// The static server: content types the browser insists on, and nothing outside the site.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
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
  server = await serve(root, 0);
  port = server.address().port;
});
after(() => new Promise((done) => server.close(done)));

// A raw request, so that the path reaches the server exactly as written.
const get = (path) => new Promise((done, failed) => {
  const req = request({ host: '127.0.0.1', port, path }, (response) => {
    response.resume();
    response.on('end', () => done({ status: response.statusCode, type: response.headers['content-type'] }));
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
