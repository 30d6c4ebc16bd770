// How the site's files travel: compressed copies beside them, for servers that send them to
// browsers that accept them (`.gz` for every server, `.br`, smaller still, where the server knows
// it), and names that carry a hash of their content, which may be cached for good.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// Text and the core module compress well; images, models and recordings are compressed already.
const kCompressible = /\.(html|css|m?js|json|geojson|svg|wasm)$/;

// By preference: the first one a browser accepts is sent.
export const kEncodings = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

export const isCompressedCopy = (name) => kEncodings.some(({ suffix }) => name.endsWith(suffix));

// The bundler's chunks: a new content gets a new name.
export const kChunkNames = 'chunk-[hash]';
export const kHashedName = /(^|\/)chunk-[A-Z0-9]{8}\.js$/;

export function compressBeside(dir, paths) {
  const compress = {
    br: (content) => brotliCompressSync(content, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: content.length,
      },
    }),
    gzip: (content) => gzipSync(content, { level: 9 }),
  };
  for (const path of paths.filter((name) => kCompressible.test(name))) {
    const content = readFileSync(join(dir, path));
    for (const { name, suffix } of kEncodings) writeFileSync(join(dir, path + suffix), compress[name](content));
  }
}
