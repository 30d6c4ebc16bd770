// A park's weak signal between the browser and the site's server: every request waits one round
// trip before its answer starts, and every answer's bytes share one link of a fixed bandwidth, in
// turn, as the connections of a phone share its radio. It throttles in the server, since the
// browser's own network emulation does not slow a service worker's fetches.
import { createServer, request as forward } from 'node:http';

const kTickMs = 10;

// The shared link: each tick it carries bandwidth × tick bytes, split evenly over the answers
// that have bytes waiting.
function createLink(bytesPerSecond) {
  const waiting = new Set(); // {chunks, response, ended}
  let timer = null;
  const link = { bytes: 0 };
  const tick = () => {
    let budget = (bytesPerSecond * kTickMs) / 1000;
    while (budget >= 1 && waiting.size > 0) {
      const share = Math.max(1, Math.floor(budget / waiting.size));
      for (const stream of [...waiting]) {
        let allowance = Math.min(share, budget);
        while (allowance > 0 && stream.chunks.length > 0) {
          const chunk = stream.chunks[0];
          const part = chunk.subarray(0, allowance);
          stream.response.write(part);
          stream.chunks[0] = chunk.subarray(part.length);
          if (stream.chunks[0].length === 0) stream.chunks.shift();
          allowance -= part.length;
          budget -= part.length;
          link.bytes += part.length;
        }
        if (stream.chunks.length === 0) {
          waiting.delete(stream);
          if (stream.ended) stream.response.end();
          else stream.resume();
        }
      }
    }
    if (waiting.size === 0) {
      clearInterval(timer);
      timer = null;
    }
  };
  link.carry = (stream) => {
    waiting.add(stream);
    timer ??= setInterval(tick, kTickMs);
  };
  return link;
}

// Serves what `upstream` (a listening server on loopback) serves, over the slow link; `bytes`
// counts what went over it, headers included.
export async function slowLink(upstream, { kbitPerSecond = 400, roundTripMs = 400 } = {}) {
  const link = createLink((kbitPerSecond * 1000) / 8);
  const server = createServer((request, response) => {
    setTimeout(() => {
      const onward = forward({
        host: '127.0.0.1',
        port: upstream.address().port,
        path: request.url,
        method: request.method,
        headers: request.headers,
      }, (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        link.bytes += JSON.stringify(answer.headers).length + 20;
        const stream = { chunks: [], response, ended: false, resume: () => answer.resume() };
        answer.on('data', (chunk) => {
          stream.chunks.push(chunk);
          answer.pause();
          link.carry(stream);
        });
        answer.on('end', () => {
          stream.ended = true;
          if (stream.chunks.length === 0) response.end();
        });
      });
      request.pipe(onward);
    }, roundTripMs);
  });
  server.on('close', () => upstream.close());
  server.link = link;
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return server;
}
