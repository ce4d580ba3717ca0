// Writing the data files: code page 866 texts with CR LF line ends, binary
// PGM pictures for pcxconv, and the country-number rasters kept for the tests.
import { writeFileSync } from 'node:fs';

const cp866 = new Map();
{
  const text = new TextDecoder('ibm866').decode(Uint8Array.from({ length: 256 }, (_, i) => i));
  [...text].forEach((ch, i) => {
    if (i >= 0x80) cp866.set(ch, i);
  });
}

// A text as code page 866 bytes; a character without a byte is an error.
export function ToCp866(text) {
  const bytes = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) bytes.push(code);
    else if (cp866.has(ch)) bytes.push(cp866.get(ch));
    else throw new Error(`no code page 866 byte for ${JSON.stringify(ch)} in ${JSON.stringify(text)}`);
  }
  return Buffer.from(bytes);
}

export function WriteTextLines(path, lines) {
  writeFileSync(path, Buffer.concat(lines.map((l) => Buffer.concat([ToCp866(l), Buffer.from('\r\n')]))));
}

// A binary PGM of colour indices, top row first.
export function WritePgm(path, width, height, pixels) {
  const header = Buffer.from(`P5\n${width} ${height}\n255\n`);
  writeFileSync(path, Buffer.concat([header, Buffer.from(pixels)]));
}

// The country numbers of a picture, run-length coded: the line
// "VELTAIDS width height", then for every row pairs of bytes (run length
// 1..255, value) whose lengths add up to the width. Values: 0 sea,
// 255 border colour, 1..254 the countries of the legend.
export function WriteIdRaster(path, width, height, values) {
  const out = [Buffer.from(`VELTAIDS ${width} ${height}\n`)];
  const bytes = [];
  for (let y = 0; y < height; ++y) {
    let x = 0;
    while (x < width) {
      const v = values[y * width + x];
      let n = 1;
      while (x + n < width && n < 255 && values[y * width + x + n] === v) ++n;
      bytes.push(n, v);
      x += n;
    }
  }
  out.push(Buffer.from(bytes));
  writeFileSync(path, Buffer.concat(out));
}
