// The page's own modules as the site ships them: without their comments and spaces, which are
// most of their bytes on a slow link, but with their names, so that a stack trace in a visitor's
// console still names the function it came from. The source in web/js stays as it is written.
import { transform } from 'esbuild';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// Rewrites every module under `dir` in place.
export async function minifyModules(dir) {
  const modules = readdirSync(dir, { recursive: true }).filter((file) => file.endsWith('.js'));
  for (const file of modules) {
    const path = join(dir, file);
    const { code } = await transform(readFileSync(path, 'utf8'), {
      format: 'esm',
      minifyWhitespace: true,
      minifySyntax: true,
      legalComments: 'none',
      sourcefile: file,
    });
    writeFileSync(path, code);
  }
}
