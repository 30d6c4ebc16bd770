// The author's check of a model's size: the box the page draws, whatever the model's materials.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { boxGlb } from '../harness/glb.mjs';
import { modelSize } from '../tools/model_size.mjs';

test("a model's size in metres and where its base sits; a file that is no glTF binary is refused", async () => {
  const size = await modelSize(boxGlb({ width: 0.4, height: 2, depth: 0.1, colour: 0x808080 }));
  const millimetres = Object.fromEntries(Object.entries(size).map(([key, value]) => [key, Math.round(value * 1000)]));
  assert.deepEqual(millimetres, { width: 400, height: 2000, depth: 100, base: 0 });
  await assert.rejects(modelSize(Buffer.from('not a model')), /not a glTF binary/);
});
