// A glTF binary of one box, for tests that need a model of a known size: `width` x `height` x
// `depth` metres, its base on the model's origin, in one colour (0xRRGGBB).
const kJsonChunk = 0x4e4f534a;
const kBinChunk = 0x004e4942;

const padded = (bytes, fill) => {
  const out = new Uint8Array(Math.ceil(bytes.length / 4) * 4).fill(fill);
  out.set(bytes);
  return out;
};

export function boxGlb({ width, height, depth, colour }) {
  const [x, z] = [width / 2, depth / 2];
  // Four corners per face, so each face keeps its own normal for the light.
  const faces = [
    [[0, 0, 1], [[-x, 0, z], [x, 0, z], [x, height, z], [-x, height, z]]],
    [[0, 0, -1], [[x, 0, -z], [-x, 0, -z], [-x, height, -z], [x, height, -z]]],
    [[1, 0, 0], [[x, 0, z], [x, 0, -z], [x, height, -z], [x, height, z]]],
    [[-1, 0, 0], [[-x, 0, -z], [-x, 0, z], [-x, height, z], [-x, height, -z]]],
    [[0, 1, 0], [[-x, height, z], [x, height, z], [x, height, -z], [-x, height, -z]]],
    [[0, -1, 0], [[-x, 0, -z], [x, 0, -z], [x, 0, z], [-x, 0, z]]],
  ];
  const positions = new Float32Array(faces.flatMap(([, corners]) => corners.flat()));
  const normals = new Float32Array(faces.flatMap(([normal]) => [normal, normal, normal, normal].flat()));
  const indices = new Uint16Array(faces.flatMap((face, i) => [0, 1, 2, 0, 2, 3].map((c) => 4 * i + c)));
  const bin = new Uint8Array(positions.byteLength + normals.byteLength + indices.byteLength);
  bin.set(new Uint8Array(positions.buffer), 0);
  bin.set(new Uint8Array(normals.buffer), positions.byteLength);
  bin.set(new Uint8Array(indices.buffer), positions.byteLength + normals.byteLength);
  const rgb = [(colour >> 16) & 255, (colour >> 8) & 255, colour & 255]
    .map((c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4));
  const json = {
    asset: { version: '2.0' },
    scene: 0,
    scenes: [{ nodes: [0] }],
    nodes: [{ mesh: 0 }],
    meshes: [{ primitives: [{ attributes: { POSITION: 0, NORMAL: 1 }, indices: 2, material: 0 }] }],
    materials: [{ pbrMetallicRoughness: { baseColorFactor: [...rgb, 1], metallicFactor: 0, roughnessFactor: 0.8 } }],
    buffers: [{ byteLength: bin.byteLength }],
    bufferViews: [
      { buffer: 0, byteOffset: 0, byteLength: positions.byteLength },
      { buffer: 0, byteOffset: positions.byteLength, byteLength: normals.byteLength },
      { buffer: 0, byteOffset: positions.byteLength + normals.byteLength, byteLength: indices.byteLength },
    ],
    accessors: [
      { bufferView: 0, componentType: 5126, count: 24, type: 'VEC3', min: [-x, 0, -z], max: [x, height, z] },
      { bufferView: 1, componentType: 5126, count: 24, type: 'VEC3' },
      { bufferView: 2, componentType: 5123, count: 36, type: 'SCALAR' },
    ],
  };
  const jsonBytes = padded(new TextEncoder().encode(JSON.stringify(json)), 0x20);
  const binBytes = padded(bin, 0);
  const total = 12 + 8 + jsonBytes.length + 8 + binBytes.length;
  const out = Buffer.alloc(total);
  out.writeUInt32LE(0x46546c67, 0);
  out.writeUInt32LE(2, 4);
  out.writeUInt32LE(total, 8);
  out.writeUInt32LE(jsonBytes.length, 12);
  out.writeUInt32LE(kJsonChunk, 16);
  out.set(jsonBytes, 20);
  out.writeUInt32LE(binBytes.length, 20 + jsonBytes.length);
  out.writeUInt32LE(kBinChunk, 24 + jsonBytes.length);
  out.set(binBytes, 28 + jsonBytes.length);
  return out;
}
