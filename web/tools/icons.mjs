// The guide's home-screen icons, drawn here and written as PNG with node's own zlib, so that the
// build needs no image tool: a yellow location pin on black, in the page's colours.
import { deflateSync } from 'node:zlib';

const kGround = [0x00, 0x00, 0x00];
const kPin = [0xff, 0xd4, 0x00];
const kSamples = 4; // per axis and pixel, for smooth edges

// The pin in a unit square (y down): a disc whose sides run down to a point, with a hole.
const kHead = { x: 0.5, y: 0.4, r: 0.25 };
const kTipY = 0.9;
const kHoleR = 0.1;
// The cone from the tip whose sides touch the disc: its slope, and how far up it meets the disc.
const kReach = kTipY - kHead.y;
const kSlope = Math.tan(Math.asin(kHead.r / kReach));
const kTangentAlong = (kReach * kReach - kHead.r * kHead.r) / kReach;

function inPin(x, y) {
  const dx = x - kHead.x;
  const dy = y - kHead.y;
  const d2 = dx * dx + dy * dy;
  if (d2 < kHoleR * kHoleR) return false;
  if (d2 < kHead.r * kHead.r) return true;
  const along = kTipY - y;
  return along >= 0 && along <= kTangentAlong && Math.abs(dx) <= along * kSlope;
}

// RGB pixels of the icon at `size` pixels; `scale` shrinks the pin about the centre (a maskable
// icon keeps it inside the circle that every launcher's mask leaves).
function draw(size, scale) {
  const pixels = Buffer.alloc(size * size * 3);
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      let covered = 0;
      for (let sy = 0; sy < kSamples; ++sy) {
        for (let sx = 0; sx < kSamples; ++sx) {
          const x = ((px + (sx + 0.5) / kSamples) / size - 0.5) / scale + 0.5;
          const y = ((py + (sy + 0.5) / kSamples) / size - 0.5) / scale + 0.5;
          if (inPin(x, y)) covered += 1;
        }
      }
      const share = covered / (kSamples * kSamples);
      for (let c = 0; c < 3; ++c) {
        pixels[3 * (py * size + px) + c] = Math.round(kGround[c] + share * (kPin[c] - kGround[c]));
      }
    }
  }
  return pixels;
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// A PNG of 8-bit RGB pixels, rows unfiltered.
export function encodePng(width, height, rgb) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const stride = width * 3;
  const rows = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; ++y) rgb.copy(rows, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The icons the web app manifest lists, each with its PNG.
export function icons() {
  const kinds = [{ purpose: 'any', scale: 1 }, { purpose: 'maskable', scale: 0.7 }];
  return [192, 512].flatMap((size) => kinds.map(({ purpose, scale }) => ({
    src: `icons/${purpose}-${size}.png`,
    sizes: `${size}x${size}`,
    type: 'image/png',
    purpose,
    png: encodePng(size, size, draw(size, scale)),
  })));
}
