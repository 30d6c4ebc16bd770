// What the offline tests need beyond the shared harness: sites of their own, assembled by the
// site's own tool with extra files in them, and one loopback origin that serves whichever of
// them the test picks, marking every response with the name of the site it came from (the
// offline copy keeps the mark, so a page shows which build each of its files belongs to).
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer, request as forward } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../tools/serve.mjs';

const kAssemble = resolve(dirname(fileURLToPath(import.meta.url)), '../tools/assemble.mjs');
export const kSiteHeader = 'x-test-site';

// Assembles a site into `dir` with `files` ({path: content}) dropped into it first, as a site's
// own models and sounds are.
export function assembleSite(dir, files = {}) {
  for (const [path, content] of Object.entries(files)) {
    mkdirSync(dirname(join(dir, path)), { recursive: true });
    writeFileSync(join(dir, path), content);
  }
  execFileSync(process.execPath, [kAssemble, dir], { stdio: 'ignore' });
}

// Serves `sites` ({name: dir}) at one origin, the first until `show(name)` picks another; the
// result is a listening server, as serve() gives, whose close() closes every site's server too.
// `hold(path)` keeps requests for that path waiting until the function it returns is called,
// and they go to the site shown then; `requests` lists every request: {path, status}.
export async function serveSites(sites) {
  const upstream = new Map();
  for (const [name, dir] of Object.entries(sites)) upstream.set(name, await serve(dir, 0));
  let shown = Object.keys(sites)[0];
  const held = new Map();
  const requests = [];
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://host').pathname;
    await held.get(path)?.promise;
    const site = shown;
    const onward = forward({
      host: '127.0.0.1',
      port: upstream.get(site).address().port,
      path: request.url,
      method: request.method,
      headers: request.headers,
    }, (answer) => {
      requests.push({ path, status: answer.statusCode });
      response.writeHead(answer.statusCode, { ...answer.headers, [kSiteHeader]: site });
      answer.pipe(response);
    });
    request.pipe(onward);
  });
  server.on('close', () => { for (const site of upstream.values()) site.close(); });
  server.show = (name) => { shown = name; };
  server.requests = requests;
  server.hold = (path) => {
    let release;
    const promise = new Promise((done) => { release = done; });
    held.set(path, { promise });
    return () => {
      held.delete(path);
      release();
    };
  };
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return server;
}
