// Generates the image game's map sets from Natural Earth 1:50m: for each of
// five regions and both screens (640×350 in 16 colours, 640×200 in two) the
// map set file, the map picture and one coordinate file per task, plus the
// pointer pictures, the country-number rasters that the tests compare the
// fills with, and contact sheets to look at.
//
//   node generate.mjs --pcxconv PATH [--data DIR] [--tests DIR] [--sheets DIR] [--countries TSV] [--borders TSV]
//                     [--capitals TSV] [--unions TSV] [--facts DIR]
//
// Besides the regions' own tasks each map set gets capitals tasks (the
// capitals of a sub-region, each a dot at the city) and topics drawn from
// the facts files in --facts (landlocked, island states, largest, smallest,
// neighbours of a country) and the unions table (members of a union).
//
// It also writes the land borders of the atlas, after the same merges, to
// the borders table (tools/countries/borders.tsv), from which the facts
// generator takes the neighbours of every country.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { geoArea, geoCentroid, geoPath } from 'd3-geo';

import { WriteIdRaster, WritePgm, WriteTextLines, ToCp866 } from './src/files.mjs';
import { Centroid, FitObject, LandBorders, LargestPolygon, LoadAtlas, ProjectRings, RingsArea } from './src/geometry.mjs';
import { WritePng } from './src/png.mjs';
import { ArrowPixels, DotPixels } from './src/pointers.mjs';
import {
  AbsorbSpecks,
  BORDER,
  BridgeSmallestPart,
  ColourGraph,
  DrawBorders,
  FarthestFromEdge,
  JoinCornerParts,
  Neighbours,
  Parts,
  RasteriseThin,
  SEA,
} from './src/raster.mjs';
import { LocateCapitals } from './src/capitals.mjs';
import { ReadFactsDir } from './src/facts.mjs';
import { REGIONS, TOPICS } from './src/regions.mjs';
import { CapitalPixel, ShortCapital, SplitDots, TopicMembers } from './src/tasks.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');

function Options() {
  const o = {
    data: join(root, 'data'),
    tests: join(root, 'tests/maps/data'),
    sheets: join(here, 'out'),
    countries: join(root, 'tools/countries/countries.tsv'),
    capitals: join(root, 'tools/countries/capitals.tsv'),
    unions: join(root, 'tools/countries/unions.tsv'),
    facts: join(root, 'data'),
    borders: join(root, 'tools/countries/borders.tsv'),
    pcxconv: null,
  };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in o) || i + 1 >= argv.length) throw new Error(`unknown option ${argv[i]}`);
    o[key] = resolve(argv[i + 1]);
  }
  if (!o.pcxconv) throw new Error('--pcxconv PATH is required');
  return o;
}

// The two screens. The map window opens at x 0, y GameAreaBottom; with the
// window layer's frame (border, title strip in the game's text font, 14
// pixels on the 640×350 screen and 8 on the 640×200 screen, separating line,
// text margins on byte boundaries, and on 16 colours the shadow) its interior
// is 16 pixels narrower and `frameHeight` pixels lower than the window asked
// for. The 640×200 screen's interior is limited as if its strip were 14
// pixels high, the height the maps are fitted to. The answer windows (25 characters of 8 pixels, a scroll
// bar of 14 + 2, 16 of margins) stand 8 pixels right of the map window on the
// next byte boundary: so the map window may be at most 400 pixels wide.
export const SCREENS = [
  {
    key: 'EGA',
    letter: 'E',
    colours: 16,
    aspect: (3 / 350) / (4 / 640), // shown at 4:3, a pixel is this much taller than wide
    maxInteriorHeight: 350 - 21 - 3 - (3 + 14),
    frameHeight: 3 + 14,
    highlight: 12,
    border: 0,
  },
  {
    key: 'CGA',
    letter: 'C',
    colours: 2,
    aspect: (3 / 200) / (4 / 640),
    maxInteriorHeight: 200 - 12 - (3 + 14),
    frameHeight: 3 + 8,
    highlight: 1,
    border: 1,
  },
];
const MAX_INTERIOR_WIDTH = 400 - 16;

// Colours of the 16-colour map. Countries never take 0 (the border colour),
// 12 (the highlight colour), nor the colours of sea and of land outside the
// region; nor white, so that the white pointer pictures stand out.
const EGA_SEA = 9;
const EGA_OTHER_LAND = 8;
const EGA_COUNTRY_COLOURS = [14, 10, 11, 6, 2, 3, 13, 5];
// Colours that differ only in brightness, which neighbours avoid where they can.
const EGA_TWINS = new Map([
  [2, 10],
  [10, 2],
  [3, 11],
  [11, 3],
  [5, 13],
  [13, 5],
]);
const EGA_RGB = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55,
  0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// Sizes in pixels: pieces smaller than SPECK are absorbed by their
// neighbour; a country whose largest part has at least FILL pixels is
// filled, from a point in each of its parts; a country whose largest part
// is smaller than SMALL also gets the arrow.
export const SIZES = {
  EGA: { speck: 3, fill: 5, small: 160 },
  CGA: { speck: 2, fill: 4, small: 90 },
};

// A country line holds at most 255 characters.
const LINE_LIMIT = 255;

export function ReadCountries(path) {
  const lines = readFileSync(path, 'utf8').replace(/\r/g, '').split('\n').filter(Boolean);
  const head = lines[0].split('\t');
  const col = (name) => {
    const i = head.indexOf(name);
    if (i < 0) throw new Error(`${path}: no column ${name}`);
    return i;
  };
  const [iso3, region, subregion, name, capital] = ['iso3', 'un_region', 'un_subregion', 'name_ru', 'capital_ru'].map(col);
  return lines.slice(1).map((l) => {
    const f = l.split('\t');
    return { iso3: f[iso3], region: f[region], subregion: f[subregion], name: f[name], capital: f[capital] };
  });
}

function Ceil8(v) {
  return Math.ceil(v / 8 - 1e-9) * 8;
}

// Room kept around what the map must show, in screen-square units: more at
// the top and on the right, where the arrow of a country stands.
const MARGIN = { left: 3, right: 20, top: 14, bottom: 3 };

// Fits the region's projection into the largest map the screens allow and
// returns it with the picture's width and its height in screen-square units.
export function FitProjection(region, members) {
  const outline = FitObject([...members.values()].map((m) => m.area.geometry), region.extent, region.show ?? []);
  const maxHeight = Math.min(...SCREENS.map((s) => s.maxInteriorHeight * s.aspect)) - 1;
  const projection = region.projection().fitExtent(
    [
      [MARGIN.left, MARGIN.top],
      [MAX_INTERIOR_WIDTH - MARGIN.right, maxHeight - MARGIN.bottom],
    ],
    outline,
  );
  const [[x0, y0], [x1, y1]] = geoPath(projection).bounds(outline);
  const width = Math.min(MAX_INTERIOR_WIDTH, Ceil8(x1 - x0 + MARGIN.left + MARGIN.right));
  const height = y1 - y0 + MARGIN.top + MARGIN.bottom;
  const [tx, ty] = projection.translate();
  const spare = width - (x1 - x0 + MARGIN.left + MARGIN.right);
  projection.translate([tx - x0 + MARGIN.left + spare / 2, ty - y0 + MARGIN.top]);
  projection.clipExtent([
    [-4, -4],
    [width + 4, height + 4],
  ]);
  return { projection, width, height };
}

// A picture pixel in the map window's coordinates (the picture lies at 0, 0
// of the interior; y upward).
function WindowPoint(picture, x, row) {
  return { x, y: picture.height - 1 - row };
}

// Points and marker of one country on one picture.
export function PlaceCountry(country, picture, screen, arrow) {
  const { width, height } = picture;
  const sizes = SIZES[screen.key];
  const all = picture.parts.get(country.number) ?? [];
  // Filled when its largest part is large enough; then every part, however
  // small, gets a point, so that marking fills all of the country.
  const parts = all.length && all[0].pixels.length >= sizes.fill ? all : [];
  // The arrow is put at (x + 2, y + 2) and must stay inside the picture.
  const arrowFits = (x, row) => x + 2 + arrow.width <= width - 1 && row - 2 - arrow.height >= 0;
  if (!parts.length) {
    let at = null;
    const any = picture.parts.get(country.number);
    if (any && any.length) at = FarthestFromEdge(any[0].pixels, width, screen.aspect);
    if (!at) {
      const [lon, lat] = Centroid(LargestPolygon(country.area.geometry));
      const [px, py] = picture.project([lon, lat]);
      at = { x: Math.round(px - 0.5), y: Math.round(py - 0.5) };
    }
    if (at.x < 0 || at.x >= width || at.y < 0 || at.y >= height)
      throw new Error(`${country.iso3} lies outside the ${screen.key} picture`);
    // The dot (5 × 5) is centred on the place; dot and arrow stay inside.
    const x = Math.max(1, Math.min(at.x - 2, width - 3 - arrow.width));
    const row = Math.min(height - 2, Math.max(at.y + 2, arrow.height + 3));
    return { marker: '+', points: [WindowPoint(picture, x, row)], parts: [] };
  }
  const marker = parts[0].pixels.length < sizes.small ? '*' : ' ';
  const first = FarthestFromEdge(parts[0].pixels, width, screen.aspect, arrowFits);
  if (!first) throw new Error(`${country.iso3}: no point of its mainland leaves room for the arrow`);
  const points = [WindowPoint(picture, first.x, first.y)];
  for (const part of parts.slice(1)) {
    const p = FarthestFromEdge(part.pixels, width, screen.aspect);
    points.push(WindowPoint(picture, p.x, p.y));
  }
  return { marker, points, parts };
}

// Dots of neighbouring small countries (the Lesser Antilles) would stand on
// top of each other: they are pushed apart until any two are at least
// DOT_SPACING screen-square units apart, staying inside the picture.
const DOT_SPACING = 7;

function SpreadDots(placed, picture, screen, arrow) {
  const dots = [...placed.values()].filter((p) => p.marker === '+').map((p) => p.points[0]);
  const clampX = (x) => Math.max(1, Math.min(picture.width - 3 - arrow.width, x));
  const clampY = (y) => Math.max(1, Math.min(picture.height - 3 - arrow.height, y));
  for (let round = 0; round < 100; ++round) {
    let moved = false;
    for (let i = 0; i < dots.length; ++i)
      for (let j = i + 1; j < dots.length; ++j) {
        const a = dots[i];
        const b = dots[j];
        let dx = b.x - a.x;
        let dy = (b.y - a.y) * screen.aspect;
        let d = Math.hypot(dx, dy);
        if (d >= DOT_SPACING) continue;
        if (d === 0) {
          dx = 1;
          d = 1;
        }
        const push = (DOT_SPACING - d) / 2 / d;
        const mx = Math.round(dx * push);
        const my = Math.round((dy * push) / screen.aspect);
        const step = [mx || Math.sign(dx), my || (mx ? 0 : Math.sign(dy))];
        a.x = clampX(a.x - step[0]);
        a.y = clampY(a.y - step[1]);
        b.x = clampX(b.x + step[0]);
        b.y = clampY(b.y + step[1]);
        moved = true;
      }
    if (!moved) break;
  }
}

// On the 640×200 screen the dot is a white ring over a map whose borders
// and coasts are white too: on a border line it merges with it (Andorra,
// San Marino). There every dot moves to the nearest place within
// DOT_REACH screen-square units where its 5 × 5 box and a pixel around it
// hold the fewest border and coast pixels, keeping DOT_SPACING from the
// other dots and the arrow inside the picture; the sea's stipple is taken
// out of that box, so that a dot at sea has black around it too. On 16
// colours the white ring stands out on the black borders, and the dots stay
// where they are.
const DOT_REACH = 12;

function DotsOffTheLines(placed, picture, screen, arrow, pixels) {
  if (screen.colours !== 2) return;
  const { width, height } = picture;
  const dots = [...placed.values()].filter((p) => p.marker === '+').map((p) => p.points[0]);
  // The box of a dot at window point (x, y) and the pixels beside it (not
  // those at its corners, which touch only the ring's transparent corners),
  // as picture rows and columns.
  const box = (x, y, visit) => {
    const top = height - 1 - (y + 4) - 1;
    for (let row = top; row <= top + 6; ++row)
      for (let col = x - 1; col <= x + 5; ++col)
        if ((row !== top && row !== top + 6) || (col !== x - 1 && col !== x + 5)) visit(row, col);
  };
  // Border and coast pixels in that box; beyond the picture counts as border.
  const lines = (x, y) => {
    let n = 0;
    box(x, y, (row, col) => {
      n += row < 0 || col < 0 || row >= height || col >= width || picture.labels[row * width + col] === BORDER ? 1 : 0;
    });
    return n;
  };
  const reachY = Math.ceil(DOT_REACH / screen.aspect);
  for (const dot of dots) {
    let best = { x: dot.x, y: dot.y, n: lines(dot.x, dot.y), d: 0 };
    for (let dy = -reachY; dy <= reachY; ++dy)
      for (let dx = -DOT_REACH; dx <= DOT_REACH; ++dx) {
        const d = Math.hypot(dx, dy * screen.aspect);
        const x = dot.x + dx;
        const y = dot.y + dy;
        if (d > DOT_REACH || x < 1 || x > width - 3 - arrow.width || y < 1 || y > height - 3 - arrow.height) continue;
        if (dots.some((o) => o !== dot && Math.hypot(o.x - x, (o.y - y) * screen.aspect) < DOT_SPACING)) continue;
        const n = lines(x, y);
        if (n < best.n || (n === best.n && d < best.d)) best = { x, y, n, d };
      }
    dot.x = best.x;
    dot.y = best.y;
  }
  for (const dot of dots)
    box(dot.x, dot.y, (row, col) => {
      const p = row * width + col;
      if (row >= 0 && col >= 0 && row < height && col < width && picture.labels[p] === SEA) pixels[p] = 0;
    });
}

// A filled country's line must hold a point for every part of it. Where it
// has more parts than room (Indonesia, Canada), its smallest parts are
// joined to a neighbouring part of it across a strait of one or two border
// pixels until the points fit.
function MakeRoom(country, picture, screen) {
  const parts = () => picture.parts.get(country.number) ?? [];
  if (!parts().length || parts()[0].pixels.length < SIZES[screen.key].fill) return;
  const room = PointRoom(country);
  while (parts().length > room) {
    if (!BridgeSmallestPart(picture.labels, picture.width, picture.height, country.number, picture.area))
      throw new Error(`${country.iso3} has ${parts().length} parts on the ${screen.key} map, its line room for ${room}`);
    picture.parts = Parts(picture.labels, picture.width, picture.height);
  }
}

function Hex2(n) {
  return n.toString(16).toUpperCase().padStart(2, '0');
}

function Field3(n) {
  if (n < 0 || n > 999) throw new Error(`coordinate ${n} does not fit in 3 characters`);
  return String(n).padStart(3, ' ');
}

// A country line holds at most LINE_LIMIT characters: after the group code,
// marker and name, each point " x:NNN y:NNN", or where those do not all fit
// " x:NNNy:NNN", which the game reads alike (a field is the 3 characters
// after "x:" or "y:", and one character after each y field is skipped).
function PointRoom(country) {
  return Math.floor((LINE_LIMIT - ToCp866(Hex2(country.groups) + ' ' + country.name).length) / 11);
}

function CountryLine(country, placed) {
  const head = Hex2(country.groups) + placed.marker + country.name;
  for (const gap of [' ', '']) {
    const line = head + placed.points.map((p) => ` x:${Field3(p.x)}${gap}y:${Field3(p.y)}`).join('');
    if (ToCp866(line).length <= LINE_LIMIT) return line;
  }
  throw new Error(`${country.iso3}: ${placed.points.length} points do not fit in a line`);
}

function CompareBytes(a, b) {
  return Buffer.compare(ToCp866(a), ToCp866(b));
}

// Polygons of at least this many km² of land outside the region always
// show on the map.
const TERRITORY_KM2 = 300;
const EARTH_KM2 = 4 * Math.PI * 6371 * 6371;

// A polygon of land outside the region that is smaller than a pixel may
// cover no pixel centre, or lose its pixels to a member state drawn over it;
// the member would then seem to hold it (Gaza beside Israel). Each such
// polygon of at least TERRITORY_KM2 takes the pixel of its centroid where
// that pixel shows a member state.
function KeepTerritoriesInSight(ids, width, height, numbered, members, project) {
  const memberNumbers = new Set(numbered.filter((a) => members.has(a.iso3)).map((a) => a.number));
  for (const area of numbered) {
    if (members.has(area.iso3)) continue;
    const list = area.geometry.type === 'Polygon' ? [area.geometry.coordinates] : area.geometry.coordinates;
    for (const coordinates of list) {
      const polygon = { type: 'Polygon', coordinates };
      if (geoArea(polygon) * EARTH_KM2 / (4 * Math.PI) < TERRITORY_KM2) continue;
      const at = project(geoCentroid(polygon));
      if (!at) continue;
      const [x, y] = at.map(Math.floor);
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      if (memberNumbers.has(ids[y * width + x])) ids[y * width + x] = area.number;
    }
  }
}

// The picture of a region on one screen: country numbers, borders and parts.
export function MakePicture(fitted, screen, areas, members) {
  const width = fitted.width;
  const height = Math.min(screen.maxInteriorHeight, Math.ceil(fitted.height / screen.aspect - 1e-9));
  const shiftY = (height * screen.aspect - fitted.height) / 2;
  const toPixel = ([x, y]) => [x, (y + shiftY) / screen.aspect];
  const shapes = [];
  const numbered = [];
  for (const area of areas) {
    if (!area.rings.length) continue;
    const number = numbered.length + 1;
    numbered.push(area);
    area.number = number;
    shapes.push({ id: number, rings: area.rings.map((r) => r.map(toPixel)), member: members.has(area.iso3) });
  }
  // Members drawn last, so that they win where shapes overlap.
  shapes.sort((a, b) => a.member - b.member);
  const ids = RasteriseThin(width, height, shapes);
  KeepTerritoriesInSight(ids, width, height, numbered, members, (lonlat) => {
    const xy = fitted.projection(lonlat);
    return xy && toPixel(xy);
  });
  const memberIds = new Set(shapes.filter((s) => s.member).map((s) => s.id));
  AbsorbSpecks(ids, width, height, SIZES[screen.key].speck, (v) => memberIds.has(v), (v) => v !== SEA && !memberIds.has(v));
  const labels = DrawBorders(ids, width, height);
  const area = new Map();
  for (const id of ids) area.set(id, (area.get(id) ?? 0) + 1);
  JoinCornerParts(labels, width, height, (v) => memberIds.has(v), area);
  const parts = Parts(labels, width, height);
  return {
    width,
    height,
    ids,
    area,
    labels,
    parts,
    numbered,
    project: (lonlat) => toPixel(fitted.projection(lonlat)),
  };
}

// Colour indices of the map picture.
function PicturePixels(picture, screen, memberNumbers) {
  const { width, height, labels } = picture;
  const pixels = new Uint8Array(width * height);
  if (screen.colours === 16) {
    const near = Neighbours(labels, width, height, (v) => memberNumbers.has(v));
    const colour = ColourGraph([...memberNumbers].sort((a, b) => a - b), near, EGA_COUNTRY_COLOURS, EGA_TWINS);
    for (let p = 0; p < pixels.length; ++p) {
      const v = labels[p];
      pixels[p] =
        v === BORDER ? screen.border : v === SEA ? EGA_SEA : memberNumbers.has(v) ? colour.get(v) : EGA_OTHER_LAND;
    }
    return pixels;
  }
  // Two colours: borders and coasts white, land black, the sea a sparse
  // stipple of single white pixels at least two pixels clear of any coast.
  for (let p = 0; p < pixels.length; ++p) pixels[p] = labels[p] === BORDER ? 1 : 0;
  for (let y = 2; y < height - 2; y += 3)
    for (let x = 2 + (Math.floor(y / 3) % 2) * 4; x < width - 2; x += 8) {
      let clear = true;
      for (let dy = -2; dy <= 2 && clear; ++dy)
        for (let dx = -2; dx <= 2 && clear; ++dx) if (labels[(y + dy) * width + x + dx] !== SEA) clear = false;
      if (clear) pixels[y * width + x] = 1;
    }
  return pixels;
}

function WritePcx(options, work, name, width, height, pixels, colours) {
  const pgm = join(work, `${name}.pgm`);
  WritePgm(pgm, width, height, pixels);
  execFileSync(options.pcxconv, [pgm, join(options.data, name), String(colours)]);
}

// Boundary fill as the driver does it: 4-connected, bounded by `border`.
function Fill(pixels, width, height, x, row, border, colour) {
  const stack = [row * width + x];
  const seen = new Uint8Array(pixels.length);
  while (stack.length) {
    const p = stack.pop();
    if (seen[p] || pixels[p] === border) continue;
    seen[p] = 1;
    pixels[p] = colour;
    const px = p % width;
    if (px > 0) stack.push(p - 1);
    if (px < width - 1) stack.push(p + 1);
    if (p >= width) stack.push(p - width);
    if (p < pixels.length - width) stack.push(p + width);
  }
}

function Put(pixels, width, height, sprite, x, y, screen) {
  for (let r = 0; r < sprite.height; ++r)
    for (let c = 0; c < sprite.width; ++c) {
      let v = sprite.pixels[r * sprite.width + c];
      if (screen.colours === 2) v = v === 15 ? 1 : 0;
      if (!v) continue;
      const px = x + c;
      const row = height - 1 - (y + sprite.height - 1 - r);
      if (px >= 0 && px < width && row >= 0 && row < height) pixels[row * width + px] = v;
    }
}

// The map with one country marked as the game marks it.
function Marked(pixels, picture, screen, placed) {
  const out = Uint8Array.from(pixels);
  const { width, height } = picture;
  const [first] = placed.points;
  if (placed.marker !== '+')
    for (const p of placed.points) Fill(out, width, height, p.x, height - 1 - p.y, screen.border, screen.highlight);
  else Put(out, width, height, DotPixels(), first.x, first.y, screen);
  if (placed.marker !== ' ') Put(out, width, height, ArrowPixels(), first.x + 2, first.y + 2, screen);
  return out;
}

function Rgb(screen, v) {
  return screen.colours === 16 ? EGA_RGB[v] : v ? 0xffffff : 0;
}

// Maps side by side, `columns` to a row, each `scale` times as wide as the
// picture and stretched to the height the screen shows it at.
function WriteSheet(path, picture, screen, maps, columns, scale) {
  const { width, height } = picture;
  const cellW = width * scale;
  const cellH = Math.round(height * screen.aspect * scale);
  const rows = Math.ceil(maps.length / columns);
  const gap = 4;
  const W = Math.min(columns, maps.length) * (cellW + gap);
  const H = rows * (cellH + gap);
  WritePng(path, W, H, (x, y) => {
    const col = Math.floor(x / (cellW + gap));
    const row = Math.floor(y / (cellH + gap));
    const cx = x - col * (cellW + gap);
    const cy = y - row * (cellH + gap);
    const map = maps[row * columns + col];
    if (!map || cx >= cellW || cy >= cellH) return 0x303030;
    const py = Math.min(height - 1, Math.floor(cy / (screen.aspect * scale)));
    return Rgb(screen, map[py * width + Math.floor(cx / scale)]);
  });
}

// The member states that a region asks, by code: the names table's row,
// the atlas area and the group bit of its sub-region.
export function RegionMembers(region, countries, atlasByIso) {
  const memberRows = countries.filter((c) => c.region === region.unRegion && region.subregions.includes(c.subregion));
  const members = new Map();
  for (const row of memberRows) {
    const area = atlasByIso.get(row.iso3);
    if (!area) throw new Error(`${row.iso3} (${row.name}) is not in the atlas`);
    const bit = region.subregions.indexOf(row.subregion);
    if ([...row.name].length > 24) throw new Error(`name longer than 24 characters: ${row.name}`);
    members.set(row.iso3, { ...row, area, groups: 1 << bit });
  }
  return members;
}

// The facts of the countries that tasks are drawn from, by code: those of
// the facts files, and for a member state that no facts file holds (the
// four smallest African island states) world-countries' own values, from
// which the facts generator takes the same columns.
function TaskFacts(countries, factsDir) {
  const facts = ReadFactsDir(factsDir);
  const world = new Map(createRequire(import.meta.url)('world-countries').map((c) => [c.cca3, c]));
  const out = new Map();
  for (const c of countries) {
    const f = facts.get(c.name);
    if (f) {
      out.set(c.iso3, { ...f, fromFacts: true });
      continue;
    }
    const w = world.get(c.iso3);
    if (!w) throw new Error(`${c.iso3} has neither facts nor a world-countries entry`);
    out.set(c.iso3, {
      name: c.name,
      capital: c.capital,
      coast: !w.landlocked,
      area: w.area,
      neighbours: { names: [], more: 0, none: w.borders.length === 0 },
      fromFacts: false,
    });
  }
  return out;
}

// The English names of the capitals, by code, to find them in the sources.
function CapitalsEn(path) {
  const lines = readFileSync(path, 'utf8').replace(/\r/g, '').split('\n').filter(Boolean);
  const head = lines[0].split('\t');
  const [iso3, en] = ['iso3', 'capital_en'].map((n) => head.indexOf(n));
  return new Map(lines.slice(1).map((l) => l.split('\t')).map((f) => [f[iso3], f[en]]));
}

// The members of each union of the unions table, by the union's name.
function Unions(path) {
  const lines = readFileSync(path, 'utf8').replace(/\r/g, '').split('\n').filter(Boolean);
  const head = lines[0].split('\t');
  const [union, iso3] = ['union', 'iso3'].map((n) => head.indexOf(n));
  const out = new Map();
  for (const f of lines.slice(1).map((l) => l.split('\t'))) {
    if (!out.has(f[union])) out.set(f[union], new Set());
    out.get(f[union]).add(f[iso3]);
  }
  return out;
}

// The task list window stands right of the map set list: a title may take
// at most this many characters.
const TITLE_LIMIT = 30;

function TaskLine(base, title) {
  if ([...title].length > TITLE_LIMIT) throw new Error(`task title longer than ${TITLE_LIMIT} characters: ${title}`);
  if (base.length > 8) throw new Error(`base name longer than 8 characters: ${base}`);
  return `${base} {${title}}`;
}

function Main() {
  const options = Options();
  const started = Date.now();
  for (const dir of [options.data, options.tests, options.sheets]) mkdirSync(dir, { recursive: true });
  const work = mkdtempSync(join(tmpdir(), 'velta-maps-'));
  const countries = ReadCountries(options.countries);
  const atlas = LoadAtlas();
  const atlasByIso = new Map(atlas.map((a) => [a.iso3, a]));
  const arrow = ArrowPixels();
  const dot = DotPixels();
  WritePcx(options, work, 'Pil.Pcc', arrow.width, arrow.height, arrow.pixels, 16);
  WritePcx(options, work, 'Punkt.Pcc', dot.width, dot.height, dot.pixels, 16);

  writeFileSync(
    options.borders,
    ['iso3\tneighbours', ...LandBorders().map(([iso3, list]) => `${iso3}\t${list.join(' ')}`)].join('\n') + '\n',
  );

  const report = [];
  const onMaps = REGIONS.flatMap((region) => [...RegionMembers(region, countries, atlasByIso).values()]);
  const facts = TaskFacts(onMaps, options.facts);
  const capitalsEn = CapitalsEn(options.capitals);
  const unions = Unions(options.unions);
  const cities = LocateCapitals(onMaps.map((m) => ({ iso3: m.iso3, capitalEn: capitalsEn.get(m.iso3) })));
  for (const region of REGIONS) {
    const members = RegionMembers(region, countries, atlasByIso);
    const fitted = FitProjection(region, members);
    const areas = atlas.map((a) => ({ ...a, rings: ProjectRings(fitted.projection, a.geometry) }));

    for (const screen of SCREENS) {
      const picture = MakePicture(fitted, screen, areas, members);
      for (const m of members.values()) {
        const area = picture.numbered.find((a) => a.iso3 === m.iso3);
        if (!area) throw new Error(`${m.iso3} is not on the ${region.key} map`);
        m.number = area.number;
      }
      const memberNumbers = new Set([...members.values()].map((m) => m.number));
      const placed = new Map();
      for (const m of members.values()) MakeRoom(m, picture, screen);
      for (const m of members.values()) placed.set(m.iso3, PlaceCountry(m, picture, screen, arrow));
      SpreadDots(placed, picture, screen, arrow);
      const pixels = PicturePixels(picture, screen, memberNumbers);
      DotsOffTheLines(placed, picture, screen, arrow, pixels);
      const setName = `${screen.key}${region.key}`;
      WritePcx(options, work, `${setName}.PCX`, picture.width, picture.height, pixels, screen.colours);

      const windowWidth = picture.width + 16;
      const windowHeight = picture.height + screen.frameHeight;

      // Country numbers for the tests: 1..n in legend order, each with the
      // pixels its projected shape covers.
      const legend = picture.numbered.filter((a) => picture.parts.has(a.number) || members.has(a.iso3));
      if (legend.length > 254) throw new Error('too many countries on one map');
      const value = new Map(legend.map((a, i) => [a.number, i + 1]));
      const idValues = new Uint8Array(picture.labels.length);
      picture.labels.forEach((v, p) => {
        idValues[p] = v === BORDER ? 255 : v === SEA ? 0 : value.get(v) ?? 0;
      });
      WriteIdRaster(join(options.tests, `${setName}.IDS`), picture.width, picture.height, idValues);
      WriteTextLines(
        join(options.tests, `${setName}.LST`),
        legend.map(
          (a, i) =>
            `${i + 1}\t${a.iso3}\t${(RingsArea(a.rings) / screen.aspect).toFixed(1)}\t${members.has(a.iso3) ? members.get(a.iso3).name : ''}`,
        ),
      );

      const taskLines = [];
      for (const task of region.tasks) {
        const asked = [...members.values()].filter((m) => task.subregions === 'all' || task.subregions.includes(m.subregion));
        if (asked.length > 50) throw new Error(`${region.key} ${task.title}: ${asked.length} countries`);
        const base = `${screen.letter}${region.key}${task.code}`;
        const lines = asked
          .map((m) => ({ m, line: CountryLine(m, placed.get(m.iso3)) }))
          .sort((a, b) => CompareBytes(a.m.name, b.m.name));
        WriteTextLines(join(options.data, `${base}.KOR`), [
          '0',
          '0',
          String(windowWidth),
          String(windowHeight),
          `{${task.title}: ${asked.length}, ${region.title}, ${screen.key}}`,
          ...lines.map((l) => l.line),
        ]);
        taskLines.push(TaskLine(base, task.title));
        report.push(`${base}.KOR ${asked.length}`);
      }

      // Capitals: a dot at the city, on a pixel of its country; a country
      // that the picture does not show keeps its own dot. A sub-region whose
      // dots would stand too close is split into tasks; what no task can
      // hold is left out and listed.
      const head = (title, n) => ['0', '0', String(windowWidth), String(windowHeight), `{${title}: ${n}, ${region.title}, ${screen.key}}`];
      for (const task of region.capitals) {
        const asked = [...members.values()].filter((m) => task.subregions.includes(m.subregion));
        const dots = asked
          .map((m) => {
            const city = picture.project(cities.get(m.iso3));
            const at = CapitalPixel(picture.labels, picture.width, picture.height, m.number, city, screen.aspect);
            const point = at ? WindowPoint(picture, at.x - 2, at.row + 2) : { ...placed.get(m.iso3).points[0] };
            const name = ShortCapital(facts.get(m.iso3).capital);
            if (!at) report.push(`${screen.key}${region.key} ${name}: no pixel of ${m.iso3}, at its dot`);
            else if (at.d > 1.5) report.push(`${screen.key}${region.key} ${name}: ${at.d.toFixed(1)} from the city`);
            return { m, name, ...point };
          })
          .sort((a, b) => CompareBytes(a.name, b.name));
        const { parts, left } = SplitDots(dots, screen.aspect);
        parts.forEach((part, i) => {
          const base = `${screen.letter}${region.key}K${task.code}${parts.length > 1 ? i + 1 : ''}`;
          const title = parts.length > 1 ? `${task.title} ${i + 1}` : task.title;
          WriteTextLines(join(options.data, `${base}.KOR`), [
            ...head(title, part.length),
            ...part.map((d) => `{${d.name}: ${d.m.name}}`),
            ...part.map((d) => CountryLine({ iso3: d.m.iso3, groups: d.m.groups, name: d.name }, { marker: '+', points: [d] })),
          ]);
          taskLines.push(TaskLine(base, title));
          report.push(`${base}.KOR ${part.length}`);
        });
        for (const d of left) report.push(`${screen.key}${region.key} ${task.title}: ${d.name} (${d.m.name}) left out`);
      }

      // Topics, each with at least three countries on the map.
      const withFacts = [...members.values()].map((m) => ({ ...facts.get(m.iso3), iso3: m.iso3, m }));
      for (const topic of TOPICS) {
        const count = members.size >= 20 ? 10 : 5;
        let t = { ...topic, count, title: typeof topic.title === 'function' ? topic.title(count) : topic.title };
        if (topic.kind === 'neighbours') t = { ...t, of: region.neighboursOf.name, title: region.neighboursOf.title };
        if (topic.kind === 'union') {
          if (!unions.has(topic.union)) throw new Error(`${options.unions}: no union ${topic.union}`);
          t.members = unions.get(topic.union);
        }
        const asked = TopicMembers(t, withFacts).map((c) => c.m);
        if (asked.length < 3) continue;
        const base = `${screen.letter}${region.key}T${topic.code}`;
        const lines = asked.sort((a, b) => CompareBytes(a.name, b.name)).map((m) => CountryLine(m, placed.get(m.iso3)));
        WriteTextLines(join(options.data, `${base}.KOR`), [...head(t.title, asked.length), ...lines]);
        taskLines.push(TaskLine(base, t.title));
        report.push(`${base}.KOR ${asked.length}`);
      }
      WriteTextLines(join(options.data, `${setName}.KAR`), [region.title, screen.key, '', ...taskLines]);

      const sorted = [...members.values()].sort((a, b) => CompareBytes(a.name, b.name));
      const marked = sorted.map((m) => Marked(pixels, picture, screen, placed.get(m.iso3)));
      for (let page = 0; page * 9 < marked.length; ++page)
        WriteSheet(join(options.sheets, `${setName}-marked-${page + 1}.png`), picture, screen, marked.slice(page * 9, page * 9 + 9), 3, 1);
      WriteSheet(join(options.sheets, `${setName}.png`), picture, screen, [pixels], 1, 2);
      const marks = sorted.map((m) => {
        const p = placed.get(m.iso3);
        return `${p.marker === ' ' ? '.' : p.marker}${m.iso3}:${p.points.length}`;
      });
      report.push(`${setName} ${picture.width}x${picture.height} window ${windowWidth}x${windowHeight}: ${marks.join(' ')}`);
    }
  }
  rmSync(work, { recursive: true, force: true });
  console.log(report.join('\n'));
  console.log(`done in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

// Run as a script (not when imported by the measuring tools).
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) Main();
