// How big a glTF binary model is drawn, in metres at scale 1, and where its base sits:
//   node web/tools/model_size.mjs MODEL.glb
// prints "MODEL.glb: 2.00 m tall, 0.40 m wide (x), 0.10 m deep (z); base 0.00 m above its
// origin". Exit status 2 for a file that is no glTF binary. The size is the box around every mesh
// as the page draws it; materials and textures play no part, so they are left out.
import { readFileSync } from 'node:fs';
import { Box3 } from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';

const kMagic = 0x46546c67;
const kJsonChunk = 0x4e4f534a;

// The model's bytes with its materials, textures and images left out.
function withoutLooks(bytes) {
  if (bytes.length < 20 || bytes.readUInt32LE(0) !== kMagic || bytes.readUInt32LE(16) !== kJsonChunk) {
    throw new Error('not a glTF binary');
  }
  const jsonLength = bytes.readUInt32LE(12);
  const json = JSON.parse(bytes.subarray(20, 20 + jsonLength).toString('utf8'));
  for (const key of ['materials', 'textures', 'images', 'samplers']) delete json[key];
  for (const mesh of json.meshes ?? []) {
    for (const primitive of mesh.primitives ?? []) delete primitive.material;
  }
  const text = Buffer.from(JSON.stringify(json));
  const paddedJson = Buffer.concat([text, Buffer.alloc((4 - (text.length % 4)) % 4, 0x20)]);
  const rest = bytes.subarray(20 + jsonLength);
  const header = Buffer.alloc(20);
  header.writeUInt32LE(kMagic, 0);
  header.writeUInt32LE(2, 4);
  header.writeUInt32LE(20 + paddedJson.length + rest.length, 8);
  header.writeUInt32LE(paddedJson.length, 12);
  header.writeUInt32LE(kJsonChunk, 16);
  const out = Buffer.concat([header, paddedJson, rest]);
  return out.buffer.slice(out.byteOffset, out.byteOffset + out.length);
}

// {width, height, depth, base} in metres of the model in `bytes` (a Buffer).
export async function modelSize(bytes) {
  const gltf = await new GLTFLoader().parseAsync(withoutLooks(bytes), '');
  const box = new Box3().setFromObject(gltf.scene);
  if (box.isEmpty()) throw new Error('no mesh in it');
  return { width: box.max.x - box.min.x, height: box.max.y - box.min.y,
           depth: box.max.z - box.min.z, base: box.min.y };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const path = process.argv[2];
  if (!path) {
    console.error('usage: node web/tools/model_size.mjs MODEL.glb');
    process.exit(2);
  }
  try {
    const { width, height, depth, base } = await modelSize(readFileSync(path));
    const m = (value) => value.toFixed(2);
    console.log(`${path}: ${m(height)} m tall, ${m(width)} m wide (x), ${m(depth)} m deep (z); ` +
                `base ${m(base)} m above its origin`);
  } catch (error) {
    console.error(`${path}: ${error.message}`);
    process.exit(2);
  }
}
