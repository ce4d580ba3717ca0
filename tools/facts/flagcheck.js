'use strict';
// Checks every shipped flag picture against its reference, the flag-icons
// SVG drawn at the picture's size: wherever the reference shows a red (by
// its CIELAB hue, apart from the quantiser's own rule), the picture shows
// red or light red, never brown; a maroon (a red darker than the EGA's,
// leaning to purple) shows as the checkerboard of red and dark grey, not as
// plain red; a clearly coloured area never turns black, grey or white; and
// a figure drawn as an outline (Morocco's pentagram) keeps the field's
// colour in each space that its lines enclose. Orange may become brown (the
// EGA has no orange).
//   node flagcheck.js DATA_DIR [SHEET_DIR]
// With SHEET_DIR it also writes contact sheets to look at: each flag's
// reference beside its picture.
// Exit status 0: every flag keeps its colours; 1: faults (printed); 77: the
// npm packages or rsvg-convert are missing.

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const { lab } = require('./lib/colour');
const cp866 = require('./lib/cp866');

const COUNTRIES_TSV = path.join(__dirname, '..', 'countries', 'countries.tsv');
const EGA = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const OVERSAMPLE = 8;
const FRAME = 2;

function skip(why) {
  process.stdout.write(`flagcheck: ${why}\n`);
  process.exit(77);
}

// The pixels of a 16-colour PCX (4 planes of 1 bit, run-length coded) as
// colour indices, top row first.
function readPcx(file) {
  const b = fs.readFileSync(file);
  const width = b.readUInt16LE(8) - b.readUInt16LE(4) + 1;
  const height = b.readUInt16LE(10) - b.readUInt16LE(6) + 1;
  const planes = b[65], perLine = b.readUInt16LE(66);
  if (b[0] !== 0x0a || b[2] !== 1 || b[3] !== 1 || planes !== 4) throw new Error(`${file}: not a 4-plane PCX`);
  const raw = Buffer.alloc(perLine * planes * height);
  for (let at = 128, out = 0; out < raw.length;) {
    let count = 1, value = b[at++];
    if ((value & 0xc0) === 0xc0) {
      count = value & 0x3f;
      value = b[at++];
    }
    while (count-- > 0 && out < raw.length) raw[out++] = value;
  }
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; y++)
    for (let p = 0; p < planes; p++) {
      const row = (y * planes + p) * perLine;
      for (let x = 0; x < width; x++)
        if (raw[row + (x >> 3)] & (0x80 >> (x & 7))) pixels[y * width + x] |= 1 << p;
    }
  return { width, height, pixels };
}

// The SVG drawn at width × height on white, as 0xRRGGBB values.
function render(svg, width, height, tmp) {
  const png = path.join(tmp, 'flag.png');
  execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height), '-b', 'white', '-o', png, svg]);
  const ppm = execFileSync('pngtopnm', [png], { maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] });
  const header = ppm.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const rgb = new Uint32Array(width * height);
  for (let i = 0, at = header[0].length; i < rgb.length; i++, at += 3) rgb[i] = (ppm[at] << 16) | (ppm[at + 1] << 8) | ppm[at + 2];
  return rgb;
}

// What a reference colour must stay: a red is strongly chromatic with a hue
// below 45° (where the oranges begin) or above 350° (where the pinks end).
function isRed(c) {
  return c.C >= 40 && c.L >= 20 && (c.h < 45 || c.h > 350);
}
// What must not come out as plain red: darker than the EGA's red (L 35)
// and bluer than its hue of 40°.
function isMaroon(c) {
  return c.C >= 40 && c.L < 34 && (c.h < 30 || c.h > 350);
}
function isColoured(c) {
  return c.C >= 40 && c.L >= 30;
}
const REDS = new Set([4, 12]);
const NEUTRALS = new Set([0, 7, 8, 15]);

// The shipped countries, from the four facts files: [{ iso3, iso2 }].
function shippedCountries(dataDir, wcByIso3) {
  const iso3OfName = new Map(fs.readFileSync(COUNTRIES_TSV, 'utf8').trim().split('\n').slice(1)
    .map((l) => l.split('\t')).map((c) => [c[3], c[0]]));
  const out = [];
  for (const base of ['AFRIKA', 'AMERIKA', 'ASIEN', 'EUROPA']) {
    const lines = cp866.decode(fs.readFileSync(path.join(dataDir, `${base}.FAK`))).split('\r\n');
    for (let i = 2; i < lines.length; i++) {
      if (i !== 2 && lines[i - 1] !== '**') continue;
      const iso3 = iso3OfName.get(lines[i]);
      if (iso3) out.push({ iso3, iso2: wcByIso3.get(iso3).cca2 });
    }
  }
  return out;
}

// The figures of an SVG drawn as an outline: closed paths with no fill and
// a stroke at least a hundredth of the flag wide. [element].
function outlines(svgText) {
  const width = Number((svgText.match(/viewBox="\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)/) || [])[1]);
  return [...svgText.matchAll(/<path\b[^>]*>/g)].map((m) => m[0]).filter((e) => {
    const attr = (name) => (e.match(new RegExp(`\\s${name}="([^"]*)"`)) || [])[1];
    return attr('fill') === 'none' && attr('stroke') && /[zZ]\s*$/.test(attr('d') || '') &&
      Number(attr('stroke-width') || 1) >= width / 100;
  });
}

// Checks that every space enclosed by an outlined figure shows, in at least
// one picture pixel, the colour of the field around the figure. The stroke
// is where the reference with the figure differs from the reference without
// it; the enclosed spaces are the rest of its bounding box that cannot be
// reached from the box's edge without crossing the stroke. `ref` is the
// reference at OVERSAMPLE times the w × h interior of the picture.
function outlineFaults(svgFile, ref, w, h, picture, tmp) {
  const text = fs.readFileSync(svgFile, 'utf8');
  const faults = [];
  const W = w * OVERSAMPLE, H = h * OVERSAMPLE;
  const colourAt = (x, y) => picture.pixels[(y + FRAME) * picture.width + x + FRAME];
  for (const element of outlines(text)) {
    const bare = path.join(tmp, 'bare.svg');
    fs.writeFileSync(bare, text.replace(element, ''));
    const without = render(bare, W, H, tmp);
    let x0 = W, y0 = H, x1 = -1, y1 = -1;
    const stroke = new Uint8Array(W * H);
    for (let i = 0; i < stroke.length; i++)
      if (ref[i] !== without[i]) {
        stroke[i] = 1;
        const x = i % W, y = Math.floor(i / W);
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      }
    if (x1 < 0) continue;
    // The field: the picture's most frequent colour on the ring just outside the box.
    const px0 = Math.max(0, Math.floor(x0 / OVERSAMPLE) - 1), px1 = Math.min(w - 1, Math.floor(x1 / OVERSAMPLE) + 1);
    const py0 = Math.max(0, Math.floor(y0 / OVERSAMPLE) - 1), py1 = Math.min(h - 1, Math.floor(y1 / OVERSAMPLE) + 1);
    const ring = new Map();
    for (let x = px0; x <= px1; x++) for (const y of [py0, py1]) ring.set(colourAt(x, y), (ring.get(colourAt(x, y)) || 0) + 1);
    for (let y = py0; y <= py1; y++) for (const x of [px0, px1]) ring.set(colourAt(x, y), (ring.get(colourAt(x, y)) || 0) + 1);
    const field = [...ring].sort((a, b) => b[1] - a[1])[0][0];
    // Spaces of the box: 0 stroke or reached from the edge, n > 0 the nth enclosed space.
    const bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    const label = new Int32Array(bw * bh).fill(-1);
    const fill = (sx, sy, value) => {
      const stack = [[sx, sy]];
      label[sy * bw + sx] = value;
      while (stack.length) {
        const [x, y] = stack.pop();
        for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
          if (nx < 0 || ny < 0 || nx >= bw || ny >= bh) continue;
          const k = ny * bw + nx;
          if (label[k] !== -1 || stroke[(ny + y0) * W + nx + x0]) continue;
          label[k] = value;
          stack.push([nx, ny]);
        }
      }
    };
    for (let k = 0; k < label.length; k++) if (stroke[(Math.floor(k / bw) + y0) * W + (k % bw) + x0]) label[k] = 0;
    for (let x = 0; x < bw; x++) for (const y of [0, bh - 1]) if (label[y * bw + x] === -1) fill(x, y, 0);
    for (let y = 0; y < bh; y++) for (const x of [0, bw - 1]) if (label[y * bw + x] === -1) fill(x, y, 0);
    let spaces = 0;
    for (let k = 0; k < label.length; k++) if (label[k] === -1) fill(k % bw, Math.floor(k / bw), ++spaces);
    // Each enclosed space holding the centre of a picture pixel must show the field there once.
    const shown = new Map();
    for (let y = 0; y < h; y++)
      for (let x = 0; x < w; x++) {
        const cx = x * OVERSAMPLE + OVERSAMPLE / 2 - x0, cy = y * OVERSAMPLE + OVERSAMPLE / 2 - y0;
        if (cx < 0 || cy < 0 || cx >= bw || cy >= bh) continue;
        const space = label[cy * bw + cx];
        if (space > 0) shown.set(space, shown.get(space) || colourAt(x, y) === field);
      }
    const filled = [...shown.values()].filter((ok) => !ok).length;
    if (filled) faults.push(`${filled} of the ${shown.size} spaces inside an outlined figure are filled with its lines' colour`);
  }
  return faults;
}

function writePng(file, width, height, rgbAt) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const v = rgbAt(x, y), at = y * (width * 3 + 1) + 1 + x * 3;
      raw[at] = v >> 16; raw[at + 1] = (v >> 8) & 255; raw[at + 2] = v & 255;
    }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const crc = Buffer.alloc(4); crc.writeUInt32BE(zlib.crc32 ? zlib.crc32(body) : crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0); ihdr.writeUInt32BE(height, 4); ihdr[8] = 8; ihdr[9] = 2;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}

function crc32(buffer) {
  let c = ~0;
  for (const byte of buffer) {
    c ^= byte;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function main() {
  const [dataDir, sheetDir] = process.argv.slice(2);
  if (!dataDir) throw new Error('usage: node flagcheck.js DATA_DIR [SHEET_DIR]');
  let wc, iconsDir;
  try {
    wc = require('world-countries');
    iconsDir = path.dirname(require.resolve('flag-icons/package.json'));
  } catch (e) {
    skip('the npm packages are not installed; run tools/facts/generate.sh once');
  }
  try {
    execFileSync('rsvg-convert', ['--version'], { stdio: 'ignore' });
    execFileSync('sh', ['-c', 'command -v pngtopnm'], { stdio: 'ignore' });
  } catch (e) {
    skip('rsvg-convert (librsvg2-bin) or pngtopnm (netpbm) is missing');
  }
  const countries = shippedCountries(dataDir, new Map(wc.map((c) => [c.cca3, c])));
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'velta-flagcheck-'));
  const faults = [];
  const cells = [];
  try {
    for (const { iso3, iso2 } of countries) {
      const picture = readPcx(path.join(dataDir, `FL_${iso3}.PCX`));
      const w = picture.width - 2 * FRAME, h = picture.height - 2 * FRAME;
      const ref = render(path.join(iconsDir, 'flags', '4x3', `${iso2.toLowerCase()}.svg`), w * OVERSAMPLE, h * OVERSAMPLE, tmp);
      const reference = new Uint32Array(w * h);
      let reds = 0, browned = 0, greyed = 0, maroons = 0, notMaroon = 0, greyOfMaroon = 0;
      for (let y = 0; y < h; y++)
        for (let x = 0; x < w; x++) {
          // The block's most frequent drawn colour, and whether it fills the block.
          const counts = new Map();
          for (let dy = 0; dy < OVERSAMPLE; dy++)
            for (let dx = 0; dx < OVERSAMPLE; dx++) {
              const v = ref[(y * OVERSAMPLE + dy) * w * OVERSAMPLE + x * OVERSAMPLE + dx];
              counts.set(v, (counts.get(v) || 0) + 1);
            }
          let best = 0, most = -1;
          for (const [v, n] of counts) if (n > most) { best = v; most = n; }
          reference[y * w + x] = best;
          if (most < OVERSAMPLE * OVERSAMPLE * 3 / 4) continue;  // an edge: mixed colours
          const index = picture.pixels[(y + FRAME) * picture.width + x + FRAME];
          const c = lab(best);
          if (isMaroon(c)) {
            maroons++;
            if (index === 8) greyOfMaroon++;
            else if (index !== 4) notMaroon++;
          } else if (isRed(c)) {
            reds++;
            if (!REDS.has(index)) browned++;
          } else if (isColoured(c) && NEUTRALS.has(index)) greyed++;
        }
      if (browned) faults.push(`FL_${iso3}: ${browned} of ${reds} red pixels are not red`);
      if (greyed) faults.push(`FL_${iso3}: ${greyed} coloured pixels became black, grey or white`);
      if (notMaroon) faults.push(`FL_${iso3}: ${notMaroon} of ${maroons} maroon pixels are neither red nor dark grey`);
      if (maroons && Math.abs(greyOfMaroon / maroons - 0.5) > 0.2)
        faults.push(`FL_${iso3}: ${greyOfMaroon} of ${maroons} maroon pixels are dark grey; a maroon is half red, half dark grey, not plain red`);
      const svgFile = path.join(iconsDir, 'flags', '4x3', `${iso2.toLowerCase()}.svg`);
      for (const f of outlineFaults(svgFile, ref, w, h, picture, tmp)) faults.push(`FL_${iso3}: ${f}`);
      cells.push({ iso3, w, h, reference, picture });
    }
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  if (sheetDir) writeSheets(sheetDir, cells);
  for (const f of faults) process.stdout.write(`${f}\n`);
  process.stdout.write(`flagcheck: ${cells.length} flags, ${faults.length} faults\n`);
  process.exit(faults.length ? 1 : 0);
}

// Contact sheets of 40 flags each, 4 to a row: the reference (the SVG drawn
// and reduced to its block colours) and, right of it, the shipped picture
// in EGA colours, both doubled and stretched to the 640×350 screen's 4:3.
function writeSheets(dir, cells) {
  fs.mkdirSync(dir, { recursive: true });
  const scaleX = 2, scaleY = 2 * 1.37, gap = 6, perRow = 4, perSheet = 40;
  const w = cells[0].picture.width, h = cells[0].picture.height;
  const cellW = 2 * w * scaleX + 3 * gap, cellH = Math.round(h * scaleY) + gap;
  for (let s = 0; s * perSheet < cells.length; s++) {
    const page = cells.slice(s * perSheet, (s + 1) * perSheet);
    const rows = Math.ceil(page.length / perRow);
    writePng(path.join(dir, `flags-${s + 1}.png`), perRow * cellW, rows * cellH, (x, y) => {
      const cell = page[Math.floor(y / cellH) * perRow + Math.floor(x / cellW)];
      if (!cell) return 0x404040;
      const cx = x % cellW, py = Math.floor((y % cellH) / scaleY);
      if (py >= h) return 0x404040;
      const left = cx - gap, right = cx - 2 * gap - w * scaleX;
      if (left >= 0 && left < w * scaleX) {
        const px = Math.floor(left / scaleX) - FRAME, qy = py - FRAME;
        return px < 0 || qy < 0 || px >= cell.w || qy >= cell.h ? 0xffffff : cell.reference[qy * cell.w + px];
      }
      if (right >= 0 && right < w * scaleX) return EGA[cell.picture.pixels[py * w + Math.floor(right / scaleX)]];
      return 0x404040;
    });
  }
}

main();
