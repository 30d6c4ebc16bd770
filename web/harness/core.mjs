// The core's module as the page loads it, from the assembled site, for the facts the tests ask it
// for rather than retype.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { siteDir } from './browser.mjs';

const { default: createSitewalkModule } =
  await import(pathToFileURL(join(siteDir, 'sitewalk_web.js')).href);
const core = await createSitewalkModule({
  wasmBinary: readFileSync(join(siteDir, 'sitewalk_web.wasm')),
});

export const facts = core.facts();

const placeholders =
  new Map(core.builtInSites().map(({ name, placeholder }) => [name, placeholder]));
// The colour the page draws the built-in site `name` in without its model.
export const placeholderColour = (name) => placeholders.get(name).colour;
