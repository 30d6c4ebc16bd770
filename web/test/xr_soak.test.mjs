// Objects placed and removed over and over: what a removed object used on the GPU is given back,
// so the page's WebGL buffers and textures stay as many as after the first round.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startBrowser } from '../harness/browser.mjs';
import { newXrPage } from '../harness/xr_harness.mjs';

const kNoZone = { latitude: 44.4985, longitude: 11.2855, accuracy: 5 };
const kChimera2 = { latitude: 44.499138, longitude: 11.286334, accuracy: 5 };
const kPlaced = /^ARobjPlacement: Obj Chimera2 placed at /;
const kDestroyed = 'ARobjPlacement: obj Chimera2 (clone) destroyed';
const kRounds = 3;
// Each step waits for the location service's next look at the position, which a loaded machine
// slows down.
const kStepTimeout = 20000;

let browser;
before(async () => { browser = await startBrowser(); });
after(() => browser?.close());

// Runs in the page: live buffers and textures of the page's own drawing context (the emulated
// room draws through a context of its own).
function countGpuObjects() {
  const live = { buffers: 0, textures: 0 };
  window.__gpuObjects = live;
  let pageContext = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function context(...args) {
    const made = getContext.apply(this, args);
    if (made && String(args[0]).startsWith('webgl') && new Error().stack.includes('/vendor/')) {
      pageContext = made;
    }
    return made;
  };
  const count = (kind, create, remove) => {
    const { prototype } = WebGL2RenderingContext;
    const [made, deleted] = [prototype[create], prototype[remove]];
    prototype[create] = function created(...args) {
      if (this === pageContext) live[kind] += 1;
      return made.apply(this, args);
    };
    prototype[remove] = function removed(object, ...args) {
      if (this === pageContext && object) live[kind] -= 1;
      return deleted.call(this, object, ...args);
    };
  };
  count('buffers', 'createBuffer', 'deleteBuffer');
  count('textures', 'createTexture', 'deleteTexture');
}

test(`${kRounds} rounds of a placement and its removal leave the GPU objects of the first`, async () => {
  const visit = await newXrPage(browser, { position: kNoZone, faults: [countGpuObjects] });
  await visit.open();
  await visit.tapToStart();
  const counts = [];
  for (let round = 0; round < kRounds; round += 1) {
    visit.forgetLines();
    await visit.context.setGeolocation(kChimera2);
    await visit.waitForLine(kPlaced, kStepTimeout);
    await visit.page.waitForFunction(() => window.__gpuObjects.buffers > 0);
    await visit.context.setGeolocation(kNoZone);
    // The object leaves the drawing in the frame that writes the line.
    await visit.waitForLine(kDestroyed, kStepTimeout);
    counts.push(await visit.page.evaluate(() => ({ ...window.__gpuObjects })));
  }
  assert.deepEqual(counts, counts.map(() => counts[0]));
  await visit.close();
});
