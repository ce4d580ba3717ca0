// A small PNG writer (8-bit RGB) for the contact sheets that show the maps.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function Crc(buffer) {
  let c = 0xffffffff;
  for (const b of buffer) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function Chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(Crc(body));
  return Buffer.concat([length, body, crc]);
}

// `rgb(x, y)` gives 0xRRGGBB for every pixel.
export function WritePng(path, width, height, rgb) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    const row = y * (width * 3 + 1);
    raw[row] = 0;
    for (let x = 0; x < width; ++x) {
      const c = rgb(x, y);
      raw[row + 1 + x * 3] = (c >> 16) & 0xff;
      raw[row + 2 + x * 3] = (c >> 8) & 0xff;
      raw[row + 3 + x * 3] = c & 0xff;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  writeFileSync(
    path,
    Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      Chunk('IHDR', header),
      Chunk('IDAT', deflateSync(raw)),
      Chunk('IEND', Buffer.alloc(0)),
    ]),
  );
}
