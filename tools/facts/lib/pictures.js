'use strict';
// Pictures of the facts files: flags drawn from the flag-icons SVGs and
// reduced to the sixteen EGA colours, and the heading strips made of them.
// Every picture is an indexed image { width, height, pixels } whose pixels
// are EGA colour indices; the PCX files are written by the project's pcxconv.

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const { lab } = require('./colour');

// Pixel aspect (width ÷ height) of the two screens shown at 4:3.
const EGA_PIXEL_ASPECT = (4 / 3) / (640 / 350);
const CGA_PIXEL_ASPECT = (4 / 3) / (640 / 200);

// Size of a flag picture: a 3:2 flag 120 pixels wide on the 640×350 screen.
const FLAG_WIDTH = 120;
const FLAG_HEIGHT = Math.round((FLAG_WIDTH * EGA_PIXEL_ASPECT) / 1.5);

// Rendering factor: every picture pixel is the most frequent colour of an
// 8 × 8 block of the rendering.
const OVERSAMPLE = 8;

function hsv(rgb) {
  const r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  const max = Math.max(r, g, b), min = Math.min(r, g, b);
  const c = max - min;
  let h = 0;
  if (c > 0) {
    if (max === r) h = ((g - b) / c + 6) % 6;
    else if (max === g) h = (b - r) / c + 2;
    else h = (r - g) / c + 4;
  }
  return { h: h * 60, s: max === 0 ? 0 : c / max, v: max / 255, c: c / 255, l: (max + min) / 510 };
}

// The EGA colour of a drawn colour, chosen by hue family and brightness, so
// that a flag's red stays red and its blue stays blue (the nearest colour by
// RGB distance turns many flag reds brown and dark blues grey).
function classify(rgb) {
  const { h, s, v, c, l } = hsv(rgb);
  if (v < 0.2) return 0;
  if (c < 0.12 || s < 0.22) {
    if (l < 0.2) return 0;
    if (l < 0.45) return 8;
    if (l < 0.8) return 7;
    return 15;
  }
  // Flag reds reach a hue of 14° (Uganda's #de3908); from 15° on they are
  // oranges, which the EGA lacks: they take brown, or yellow when light.
  if (h >= 340 || h < 15) return s < 0.55 && v > 0.8 ? 12 : 4;
  if (h < 40) return 6;
  if (h < 70) return v >= 0.6 ? 14 : 6;
  if (h < 172) return v > 0.85 && s < 0.7 ? 10 : 2;
  if (h < 195) return v > 0.78 ? 11 : 3;
  if (h < 255) {
    if (v <= 0.78) return 1;
    if (s < 0.6) return h < 225 ? 11 : 9;
    return h < 200 ? 11 : 9;
  }
  return v > 0.8 && s < 0.7 ? 13 : 5;
}

// A maroon (Qatar's, Sri Lanka's, Latvia's carmine): a red darker than the
// EGA's red and leaning to purple (CIELAB lightness below 34, hue below 30°
// or above 350°, where the EGA's red has 40°). Every solid EGA colour is far
// from it, red the least: so that it does not come out as the plain red of
// its neighbours' flags, it is drawn as a checkerboard of red and dark grey,
// which the eye takes for maroon.
const MAROON = 16;
const MAROON_MIX = [4, 8];

function isMaroon(rgb) {
  const c = lab(rgb);
  return c.C >= 40 && c.L < 34 && (c.h < 30 || c.h > 350);
}

// The picture in EGA colours: maroon pixels become the checkerboard.
function egaColours(picture) {
  const pixels = picture.pixels.map((v, i) => (v !== MAROON ? v
    : MAROON_MIX[((i % picture.width) + Math.floor(i / picture.width)) % 2]));
  return { ...picture, pixels };
}

function parseHex(hex) {
  return parseInt(hex.replace('#', ''), 16);
}

function distance(a, b) {
  const dr = ((a >> 16) & 255) - ((b >> 16) & 255);
  const dg = ((a >> 8) & 255) - ((b >> 8) & 255);
  const db = (a & 255) - (b & 255);
  return dr * dr + dg * dg + db * db;
}

// Reads a binary PPM (P6, maxval 255) as an array of 0xRRGGBB values.
function readPpm(buffer) {
  let at = 0;
  const token = () => {
    while (at < buffer.length) {
      const ch = buffer[at];
      if (ch === 0x23) while (at < buffer.length && buffer[at] !== 0x0a) at++;
      else if (ch === 0x20 || ch === 0x0a || ch === 0x0d || ch === 0x09) at++;
      else break;
    }
    const start = at;
    while (at < buffer.length && buffer[at] > 0x20) at++;
    return buffer.toString('latin1', start, at);
  };
  if (token() !== 'P6') throw new Error('not a binary PPM');
  const width = Number(token()), height = Number(token()), maxval = Number(token());
  if (maxval !== 255) throw new Error('PPM maxval must be 255');
  at++;
  const rgb = new Uint32Array(width * height);
  for (let i = 0; i < rgb.length; i++, at += 3) rgb[i] = (buffer[at] << 16) | (buffer[at + 1] << 8) | buffer[at + 2];
  return { width, height, rgb };
}

// Draws an SVG file at width × height pixels on white (the flag's own
// proportions are not kept: the picture fills the whole size).
function renderSvg(svgPath, width, height, tmpDir) {
  const png = path.join(tmpDir, 'render.png');
  execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height), '-b', 'white', '-o', png, svgPath]);
  const ppm = execFileSync('pngtopnm', [png], { maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] });
  const image = readPpm(ppm);
  if (image.width !== width || image.height !== height) throw new Error(`${svgPath}: drawn at ${image.width}×${image.height}`);
  return image;
}

// The indexed picture of an SVG: drawn at OVERSAMPLE times the size, each
// drawn colour taken to its EGA colour or MAROON (`corrections` first: a list of
// [0xRRGGBB, index] whose nearest entry within a small distance wins), each
// picture pixel the most frequent colour of its block (ties go to the lower
// index).
function quantiseSvg(svgPath, width, height, tmpDir, corrections = []) {
  const image = renderSvg(svgPath, width * OVERSAMPLE, height * OVERSAMPLE, tmpDir);
  const cache = new Map();
  const colourOf = (rgb) => {
    let index = cache.get(rgb);
    if (index === undefined) {
      index = classify(rgb);
      if (index === 4 && isMaroon(rgb)) index = MAROON;
      let best = 40 * 40 * 3;
      for (const [from, to] of corrections) {
        const d = distance(rgb, from);
        if (d < best) { best = d; index = to; }
      }
      cache.set(rgb, index);
    }
    return index;
  };
  const pixels = new Uint8Array(width * height);
  const counts = new Int32Array(17);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      counts.fill(0);
      for (let dy = 0; dy < OVERSAMPLE; dy++) {
        const row = (y * OVERSAMPLE + dy) * image.width + x * OVERSAMPLE;
        for (let dx = 0; dx < OVERSAMPLE; dx++) counts[colourOf(image.rgb[row + dx])]++;
      }
      // Red and maroon vote together (the edges of a red blend into dark
      // shades of it that count as maroon); maroon wins where it fills at
      // least half of the block and outnumbers red.
      const votes = (i) => (i === 4 ? counts[4] + counts[MAROON] : counts[i]);
      let best = 0;
      for (let i = 1; i < 16; i++) if (votes(i) > votes(best)) best = i;
      if (best === 4 && counts[MAROON] > counts[4] && 2 * counts[MAROON] >= OVERSAMPLE * OVERSAMPLE) best = MAROON;
      pixels[y * width + x] = best;
    }
  }
  return { width, height, pixels };
}

function flagSvg(flagIconsDir, iso2) {
  return path.join(flagIconsDir, 'flags', '4x3', `${iso2.toLowerCase()}.svg`);
}

// The points of an SVG path made of straight lines only (M, L, H, V, Z,
// absolute or relative), as closed or open polylines; null for any other path.
function straightPath(d) {
  if (!/^[MmLlHhVvZz0-9.,\s-]+$/.test(d)) return null;
  const tokens = d.match(/[MmLlHhVvZz]|-?(?:\d+\.?\d*|\.\d+)/g);
  const lines = [];
  let x = 0, y = 0, command = null, current = null;
  for (let i = 0; i < tokens.length;) {
    if (/[A-Za-z]/.test(tokens[i])) {
      command = tokens[i++];
      if (command === 'z' || command === 'Z') {
        if (current) { current.closed = true; x = current.points[0][0]; y = current.points[0][1]; }
        current = null;
        continue;
      }
    }
    const rel = command === command.toLowerCase();
    const take = () => Number(tokens[i++]);
    switch (command.toUpperCase()) {
      case 'M': {
        const nx = take(), ny = take();
        x = rel ? x + nx : nx; y = rel ? y + ny : ny;
        current = { points: [[x, y]], closed: false };
        lines.push(current);
        command = rel ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'L': { const nx = take(), ny = take(); x = rel ? x + nx : nx; y = rel ? y + ny : ny; break; }
      case 'H': { const n = take(); x = rel ? x + n : n; break; }
      case 'V': { const n = take(); y = rel ? y + n : n; break; }
      default: return null;
    }
    if (command.toUpperCase() !== 'M') current.points.push([x, y]);
  }
  return lines;
}

// The outlined figures of a flag: closed paths of straight lines drawn as a
// stroke with no fill (Morocco's pentagram), at least a tenth of the flag
// wide with a stroke of at least a hundredth. Reduced with the rest of the
// flag, the stroke's colour wins the small spaces between its lines and the
// figure comes out solid; they are taken out of the drawing and drawn on the
// picture as lines one pixel wide. [{ element, colour, lines }], and the
// view box [width, height].
function outlinedFigures(svgText) {
  const box = (svgText.match(/viewBox="\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)\s*"/) || []).slice(1).map(Number);
  const figures = [];
  if (box.length !== 2) return { figures, box };
  for (const [element] of svgText.matchAll(/<path\b[^>]*>/g)) {
    const attr = (name) => (element.match(new RegExp(`\\s${name}="([^"]*)"`)) || [])[1];
    if (attr('fill') !== 'none' || !/^#[0-9a-fA-F]{6}$/.test(attr('stroke') || '')) continue;
    const lines = straightPath(attr('d') || '');
    if (!lines || !lines.length || !lines.every((l) => l.closed)) continue;
    const xs = lines.flatMap((l) => l.points.map((p) => p[0]));
    if (Number(attr('stroke-width') || 1) < box[0] / 100 || Math.max(...xs) - Math.min(...xs) < box[0] / 10) continue;
    figures.push({ element, colour: parseHex(attr('stroke')), lines });
  }
  return { figures, box };
}

// Draws a line one pixel wide from (x0, y0) to (x1, y1), in picture pixels.
function drawLine(picture, x0, y0, x1, y1, colour) {
  const steps = Math.max(1, Math.ceil(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0))));
  for (let k = 0; k <= steps; k++) {
    const x = Math.floor(x0 + ((x1 - x0) * k) / steps), y = Math.floor(y0 + ((y1 - y0) * k) / steps);
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.pixels[y * picture.width + x] = colour;
  }
}

function flagPicture(flagIconsDir, iso2, tmpDir, corrections, width = FLAG_WIDTH, height = FLAG_HEIGHT) {
  const list = Object.entries(corrections || {}).map(([hex, index]) => [parseHex(hex), index]);
  let svg = flagSvg(flagIconsDir, iso2);
  const text = fs.readFileSync(svg, 'utf8');
  const { figures, box } = outlinedFigures(text);
  if (!figures.length) return quantiseSvg(svg, width, height, tmpDir, list);
  svg = path.join(tmpDir, 'flag.svg');
  fs.writeFileSync(svg, figures.reduce((t, f) => t.replace(f.element, ''), text));
  const picture = quantiseSvg(svg, width, height, tmpDir, list);
  const sx = width / box[0], sy = height / box[1];
  for (const { colour, lines } of figures) {
    let index = classify(colour);
    if (index === 4 && isMaroon(colour)) index = MAROON;
    for (const { points } of lines)
      for (let i = 0; i < points.length; i++) {
        const [a, b] = [points[i], points[(i + 1) % points.length]];
        drawLine(picture, a[0] * sx, a[1] * sy, b[0] * sx, b[1] * sy, index);
      }
  }
  return picture;
}

// The flag of a facts picture, in a white frame: two columns at the sides,
// two rows at the top and the bottom, so that the frame keeps a row at
// either edge when the 640×200 screen drops every other row or so (the
// squeeze always drops the first and the last row of a 58-row picture).
function framedFlagPicture(flagIconsDir, iso2, tmpDir, corrections) {
  const inner = flagPicture(flagIconsDir, iso2, tmpDir, corrections, FLAG_WIDTH - 4, FLAG_HEIGHT - 4);
  const picture = blank(FLAG_WIDTH, FLAG_HEIGHT, 15);
  put(picture, egaColours(inner), 2, 2);
  return picture;
}

function blank(width, height, colour) {
  return { width, height, pixels: new Uint8Array(width * height).fill(colour) };
}

function put(target, source, x0, y0) {
  for (let y = 0; y < source.height; y++)
    for (let x = 0; x < source.width; x++) {
      const tx = x0 + x, ty = y0 + y;
      if (tx >= 0 && ty >= 0 && tx < target.width && ty < target.height)
        target.pixels[ty * target.width + tx] = source.pixels[y * source.width + x];
    }
}

function frame(target, x0, y0, width, height, colour) {
  for (let x = x0; x < x0 + width; x++) {
    target.pixels[y0 * target.width + x] = colour;
    target.pixels[(y0 + height - 1) * target.width + x] = colour;
  }
  for (let y = y0; y < y0 + height; y++) {
    target.pixels[y * target.width + x0] = colour;
    target.pixels[y * target.width + x0 + width - 1] = colour;
  }
}

function hline(target, x0, x1, y, colour) {
  for (let x = x0; x <= x1; x++) target.pixels[y * target.width + x] = colour;
}

// Heading strip of the 640×350 screen: the interior of the strip is
// 638 × 41 pixels. Two rows of small flags on either side of a plain blue
// middle field, on which the game writes the title in yellow.
const EGA_HEADING = { width: 638, height: 41 };
// Heading strip of the 640×200 screen: 638 × 20 pixels, two colours; one row
// of small outlined flags on either side of a black middle field. Two colours
// cannot show a flag's colours, and a brightness dither of so small a flag is
// mere noise; the flags are hatched as heraldry draws colours in black and
// white: red vertical lines, blue horizontal, green diagonal, yellow dotted,
// white plain, black black (a maroon is hatched as red).
const CGA_HEADING = { width: 638, height: 20 };

const HATCH = {
  0: () => 0,
  15: () => 1, 7: () => 1,
  4: (x) => x % 2 === 0, 12: (x) => x % 2 === 0, [MAROON]: (x) => x % 2 === 0,
  1: (x, y) => y % 2 === 0, 9: (x, y) => y % 2 === 0, 3: (x, y) => y % 2 === 0, 11: (x, y) => y % 2 === 0,
  2: (x, y) => (x + y) % 3 === 0, 10: (x, y) => (x + y) % 3 === 0,
  14: (x, y) => x % 2 === 0 && y % 2 === 0,
  6: (x, y) => (x + y) % 3 === 0 || (x - y + 300) % 3 === 0,
  5: (x, y) => (x - y + 300) % 3 === 0, 13: (x, y) => (x - y + 300) % 3 === 0,
  8: (x, y) => x % 4 === 0 && y % 2 === 0,
};

function hatch(picture) {
  const out = blank(picture.width, picture.height, 0);
  for (let y = 0; y < picture.height; y++)
    for (let x = 0; x < picture.width; x++)
      out.pixels[y * picture.width + x] = HATCH[picture.pixels[y * picture.width + x]](x, y) ? 1 : 0;
  return out;
}

function headingEga(flagIconsDir, iso2s, tmpDir, corrections) {
  const { width, height } = EGA_HEADING;
  const strip = blank(width, height, 1);
  const fh = 15, fw = Math.round((fh * 1.5) / EGA_PIXEL_ASPECT);
  const gap = 6, perRow = 5, middle = 200;
  hline(strip, 0, width - 1, 1, 14);
  hline(strip, 0, width - 1, height - 2, 14);
  const sideWidth = perRow * (fw + 2) + (perRow - 1) * gap;
  const leftStart = Math.floor((width - middle) / 2 - sideWidth) - 4;
  const rightStart = Math.ceil((width + middle) / 2) + 4;
  const rowsY = [4, height - 4 - (fh + 2)];
  let n = 0;
  for (const startX of [leftStart, rightStart])
    for (const y of rowsY)
      for (let i = 0; i < perRow && n < iso2s.length; i++, n++) {
        const x = startX + i * (fw + 2 + gap);
        const flag = flagPicture(flagIconsDir, iso2s[n], tmpDir, corrections[iso2s[n]], fw, fh);
        frame(strip, x, y, fw + 2, fh + 2, 0);
        put(strip, egaColours(flag), x + 1, y + 1);
      }
  const m0 = Math.floor((width - middle) / 2), m1 = m0 + middle - 1;
  for (const y of [4, height - 5]) hline(strip, m0 + 8, m1 - 8, y, 9);
  return strip;
}

function headingCga(flagIconsDir, iso2s, tmpDir, corrections) {
  const { width, height } = CGA_HEADING;
  const strip = blank(width, height, 0);
  const fh = 12, fw = Math.round((fh * 1.5) / CGA_PIXEL_ASPECT);
  const gap = 10, perSide = 4, middle = 200;
  const sideWidth = perSide * (fw + 2) + (perSide - 1) * gap;
  const leftStart = Math.floor((width - middle) / 2 - sideWidth) - 4;
  const rightStart = Math.ceil((width + middle) / 2) + 4;
  const y = Math.floor((height - fh - 2) / 2);
  let n = 0;
  for (const startX of [leftStart, rightStart])
    for (let i = 0; i < perSide && n < iso2s.length; i++, n++) {
      const x = startX + i * (fw + 2 + gap);
      const flag = hatch(flagPicture(flagIconsDir, iso2s[n], tmpDir, corrections[iso2s[n]], fw, fh));
      frame(strip, x, y, fw + 2, fh + 2, 1);
      put(strip, flag, x + 1, y + 1);
    }
  hline(strip, 0, width - 1, 0, 1);
  hline(strip, 0, width - 1, height - 1, 1);
  return strip;
}

function writePgm(file, picture) {
  const header = Buffer.from(`P5\n${picture.width} ${picture.height}\n255\n`, 'latin1');
  fs.writeFileSync(file, Buffer.concat([header, Buffer.from(picture.pixels)]));
}

// Writes a picture as PCX through pcxconv (16 or 2 colours).
function writePcx(pcxconv, file, picture, colours, tmpDir) {
  const pgm = path.join(tmpDir, 'picture.pgm');
  writePgm(pgm, picture);
  execFileSync(pcxconv, [pgm, file, String(colours)]);
}

module.exports = { framedFlagPicture, headingEga, headingCga, writePcx };
