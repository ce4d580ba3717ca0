// Rasterising projected country shapes into a picture of country numbers,
// without anti-aliasing, and the analysis the coordinate files need: borders,
// the separate parts of each country, and the pixel of a part that lies
// farthest from its edge.
//
// Rasters are width × height arrays, top row first. A country number 0 is
// the sea; BORDER marks a pixel of the border colour.

export const SEA = 0;
export const BORDER = -1;

// Country numbers of a picture: a pixel belongs to a shape when its centre
// lies inside (even-odd rule over the shape's rings). Later shapes win where
// shapes overlap. Shapes are { id, rings } with rings in pixel units, x to
// the right and y downward.
export function Rasterise(width, height, shapes) {
  const ids = new Int32Array(width * height);
  for (const { id, rings } of shapes) {
    const crossings = new Map();
    for (const ring of rings) {
      for (let i = 0; i < ring.length; ++i) {
        const [x0, y0] = ring[i];
        const [x1, y1] = ring[(i + 1) % ring.length];
        if (y0 === y1) continue;
        const top = Math.min(y0, y1);
        const bottom = Math.max(y0, y1);
        const first = Math.max(0, Math.ceil(top - 0.5));
        const last = Math.min(height - 1, Math.ceil(bottom - 0.5) - 1);
        for (let row = first; row <= last; ++row) {
          const yc = row + 0.5;
          const x = x0 + ((yc - y0) * (x1 - x0)) / (y1 - y0);
          if (!crossings.has(row)) crossings.set(row, []);
          crossings.get(row).push(x);
        }
      }
    }
    for (const [row, xs] of crossings) {
      xs.sort((a, b) => a - b);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        const from = Math.max(0, Math.ceil(xs[k] - 0.5));
        const to = Math.min(width - 1, Math.ceil(xs[k + 1] - 0.5) - 1);
        for (let x = from; x <= to; ++x) ids[row * width + x] = id;
      }
    }
  }
  return ids;
}

// Country numbers of a picture in which thin countries keep their shape. A
// pixel belongs to the shape that holds its centre (as Rasterise), except
// that a land pixel of which a member state (`member` set on its shape)
// covers at least `share` goes to the smallest such member (by the area its
// shape covers on the picture): so a strip narrower than a pixel (the Negev
// between Sinai and Jordan) still shows as a line of pixels instead of
// falling to the larger neighbours that hold the pixels' centres. Coverage
// is counted on `sub` × `sub` samples a pixel.
export function RasteriseThin(width, height, shapes, sub = 4, share = 0.3) {
  const ids = Rasterise(width, height, shapes);
  const fine = Rasterise(
    width * sub,
    height * sub,
    shapes.map((s) => ({ ...s, rings: s.rings.map((r) => r.map(([x, y]) => [x * sub, y * sub])) })),
  );
  const member = new Set(shapes.filter((s) => s.member).map((s) => s.id));
  const area = new Map();
  for (const id of fine) area.set(id, (area.get(id) ?? 0) + 1);
  const least = Math.ceil(share * sub * sub - 1e-9);
  const counts = new Map();
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const p = y * width + x;
      if (ids[p] === SEA) continue;
      counts.clear();
      for (let dy = 0; dy < sub; ++dy)
        for (let dx = 0; dx < sub; ++dx) {
          const id = fine[(y * sub + dy) * width * sub + x * sub + dx];
          if (member.has(id)) counts.set(id, (counts.get(id) ?? 0) + 1);
        }
      let best = null;
      for (const [id, n] of counts)
        if (n >= least && (best === null || area.get(id) < area.get(best) || (area.get(id) === area.get(best) && id < best)))
          best = id;
      if (best !== null) ids[p] = best;
    }
  return ids;
}

// 4-connected components of equal values, skipping pixels where `skip`
// holds. Returns { of: component index per pixel (−1 for skipped), list:
// [{ value, pixels }] }.
export function Components(values, width, height, skip = () => false) {
  const of = new Int32Array(values.length).fill(-1);
  const list = [];
  const stack = [];
  for (let start = 0; start < values.length; ++start) {
    if (of[start] >= 0 || skip(values[start])) continue;
    const value = values[start];
    const index = list.length;
    const pixels = [];
    of[start] = index;
    stack.push(start);
    while (stack.length) {
      const p = stack.pop();
      pixels.push(p);
      const x = p % width;
      const neighbours = [];
      if (x > 0) neighbours.push(p - 1);
      if (x < width - 1) neighbours.push(p + 1);
      if (p >= width) neighbours.push(p - width);
      if (p < values.length - width) neighbours.push(p + width);
      for (const q of neighbours) {
        if (of[q] < 0 && values[q] === value && !skip(values[q])) {
          of[q] = index;
          stack.push(q);
        }
      }
    }
    list.push({ value, pixels });
  }
  return { of, list };
}

function Neighbours4(p, width, size) {
  const x = p % width;
  const n = [];
  if (x > 0) n.push(p - 1);
  if (x < width - 1) n.push(p + 1);
  if (p >= width) n.push(p - width);
  if (p < size - width) n.push(p + width);
  return n;
}

// Pieces of fewer than `minimum` pixels (islands, slivers, gaps between
// shapes) go to the neighbour they share most of their edge with. A piece
// of land outside the region (`outside`) that touches a member state
// (`isMember`) stays as it is: a small territory such as Gaza is never
// drawn as part of the member state beside it, nor as a neighbour's.
export function AbsorbSpecks(ids, width, height, minimum, isMember = () => false, outside = () => false) {
  for (let round = 0; round < 6; ++round) {
    let changed = false;
    const { list } = Components(ids, width, height);
    for (const { value, pixels } of list) {
      if (pixels.length >= minimum) continue;
      const votes = new Map();
      for (const p of pixels)
        for (const q of Neighbours4(p, width, ids.length))
          if (ids[q] !== value) votes.set(ids[q], (votes.get(ids[q]) ?? 0) + 1);
      if (outside(value) && [...votes.keys()].some(isMember)) continue;
      let best = null;
      let bestVotes = 0;
      for (const [id, n] of votes)
        if (n > bestVotes || (n === bestVotes && id < best)) {
          best = id;
          bestVotes = n;
        }
      if (best === null) continue;
      for (const p of pixels) ids[p] = best;
      changed = true;
    }
    if (!changed) break;
  }
}

// The picture's labels: where two different countries (or a country and
// the sea) touch side by side, the pixel of the larger one becomes a border
// pixel, so that a border is one pixel wide and small countries keep their
// area; coasts thus lie on the sea side. The picture's outermost rows and
// columns are border too, closing every country that the edge cuts.
export function DrawBorders(ids, width, height) {
  const area = new Map();
  for (const id of ids) area.set(id, (area.get(id) ?? 0) + 1);
  const larger = (a, b) => {
    if (a === SEA) return true;
    if (b === SEA) return false;
    const sa = area.get(a);
    const sb = area.get(b);
    return sa !== sb ? sa > sb : a > b;
  };
  const labels = Int32Array.from(ids);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const p = y * width + x;
      for (const q of [x + 1 < width ? p + 1 : -1, y + 1 < height ? p + width : -1]) {
        if (q < 0 || ids[p] === ids[q]) continue;
        labels[larger(ids[p], ids[q]) ? p : q] = BORDER;
      }
    }
  for (let x = 0; x < width; ++x) {
    labels[x] = BORDER;
    labels[(height - 1) * width + x] = BORDER;
  }
  for (let y = 0; y < height; ++y) {
    labels[y * width] = BORDER;
    labels[y * width + width - 1] = BORDER;
  }
  return labels;
}

// A thin country that a border line cuts where its pixels touch only at a
// corner (a diagonal strip such as Israel's on the 640×200 screen) falls into
// parts that each need a point, and into pieces too small to fill. Where two
// parts of a member state (`isMember`) meet at a corner and one of the two
// other pixels of that 2 × 2 square is border, that pixel joins them; its
// other neighbours become border, provided they are sea or belong to a
// larger country (whose area `area` gives). Changes `labels` in place.
export function JoinCornerParts(labels, width, height, isMember, area) {
  for (let round = 0; round < 20; ++round) {
    const { of } = Components(labels, width, height, (v) => v === BORDER || v === SEA);
    let changed = false;
    for (let y = 1; y + 2 < height && !changed; ++y)
      for (let x = 1; x + 2 < width && !changed; ++x) {
        const p = y * width + x;
        const square = [p, p + 1, p + width, p + width + 1];
        for (const [a, d, b, c] of [
          [0, 3, 1, 2],
          [1, 2, 0, 3],
        ]) {
          const v = labels[square[a]];
          if (!isMember(v) || labels[square[d]] !== v || of[square[a]] === of[square[d]]) continue;
          for (const q of [square[b], square[c]]) {
            if (labels[q] !== BORDER) continue;
            const qx = q % width;
            const qy = (q - qx) / width;
            if (qx < 1 || qy < 1 || qx + 1 >= width || qy + 1 >= height) continue;
            const around = [q - 1, q + 1, q - width, q + width].filter((n) => labels[n] !== v && labels[n] !== BORDER);
            if (!around.every((n) => labels[n] === SEA || (area.get(labels[n]) ?? 0) > area.get(v))) continue;
            labels[q] = v;
            for (const n of around) labels[n] = BORDER;
            changed = true;
            break;
          }
          if (changed) break;
        }
      }
    if (!changed) break;
  }
}

// Joins the smallest part of country `value` that lies at most two border
// pixels from another of its parts (two islands across a narrow strait) to
// that part: the border pixels between become the country's, and their
// other neighbours, sea or a larger country (by `area`), become border, so
// that a fill from one part reaches the other and stops at the border as
// before. Never touches the picture's outermost rows and columns. Returns
// false when no part of the country can be joined. Changes `labels`.
export function BridgeSmallestPart(labels, width, height, value, area) {
  const { of, list } = Components(labels, width, height, (v) => v === BORDER || v === SEA);
  const mine = list.map((c, i) => ({ ...c, i })).filter((c) => c.value === value);
  mine.sort((a, b) => a.pixels.length - b.pixels.length || a.i - b.i);
  const size = labels.length;
  const inside = (q) => {
    const x = q % width;
    const y = (q - x) / width;
    return x >= 1 && y >= 1 && x + 1 < width && y + 1 < height;
  };
  // The neighbours that a path pixel turns into border; null when one of
  // them is another country's pixel that may not yield.
  const yielding = (path) => {
    const out = [];
    for (const q of path)
      for (const n of Neighbours4(q, width, size)) {
        if (path.includes(n) || labels[n] === value || labels[n] === BORDER) continue;
        if (labels[n] !== SEA && !((area.get(labels[n]) ?? 0) > area.get(value))) return null;
        out.push(n);
      }
    return out;
  };
  const reaches = (q, part) =>
    Neighbours4(q, width, size).some((n) => labels[n] === value && of[n] >= 0 && of[n] !== part);
  for (const part of mine) {
    if (part.pixels.length === 0 || mine.length < 2) break;
    const candidates = [];
    for (const p of part.pixels)
      for (const q of Neighbours4(p, width, size)) {
        if (labels[q] !== BORDER || !inside(q)) continue;
        if (reaches(q, part.i)) candidates.push([q]);
        for (const r of Neighbours4(q, width, size))
          if (labels[r] === BORDER && inside(r) && r !== q && reaches(r, part.i)) candidates.push([q, r]);
      }
    candidates.sort((a, b) => a.length - b.length || a[0] - b[0] || (a[1] ?? 0) - (b[1] ?? 0));
    for (const path of candidates) {
      const out = yielding(path);
      if (!out) continue;
      for (const q of path) labels[q] = value;
      for (const n of out) labels[n] = BORDER;
      return true;
    }
  }
  return false;
}

// The parts of every country: the 4-connected pieces of its pixels left
// between the borders, largest first. Map from country number to
// [{ pixels }].
export function Parts(labels, width, height) {
  const { list } = Components(labels, width, height, (v) => v === BORDER || v === SEA);
  const parts = new Map();
  for (const { value, pixels } of list) {
    if (!parts.has(value)) parts.set(value, []);
    parts.get(value).push({ pixels });
  }
  for (const list of parts.values()) list.sort((a, b) => b.pixels.length - a.pixels.length);
  return parts;
}

// The pixel of a part that lies farthest from its edge, with distances
// measured as the screen shows them (a pixel is `aspect` times as tall as it
// is wide). Ties go to the pixel nearest the part's centre of mass. `allowed`
// (x, y) may exclude pixels; null when no pixel of the part is allowed.
export function FarthestFromEdge(pixels, width, aspect, allowed = () => true) {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  let sx = 0;
  let sy = 0;
  for (const p of pixels) {
    const x = p % width;
    const y = (p - x) / width;
    x0 = Math.min(x0, x);
    x1 = Math.max(x1, x);
    y0 = Math.min(y0, y);
    y1 = Math.max(y1, y);
    sx += x;
    sy += y;
  }
  const cx = sx / pixels.length;
  const cy = sy / pixels.length;
  const w = x1 - x0 + 3;
  const h = y1 - y0 + 3;
  const d = new Float64Array(w * h).fill(0);
  for (const p of pixels) {
    const x = p % width;
    const y = (p - x) / width;
    d[(y - y0 + 1) * w + (x - x0 + 1)] = Infinity;
  }
  const diagonal = Math.hypot(1, aspect);
  const forward = [
    [-1, 0, 1],
    [0, -1, aspect],
    [-1, -1, diagonal],
    [1, -1, diagonal],
  ];
  for (let y = 1; y < h - 1; ++y)
    for (let x = 1; x < w - 1; ++x) {
      const i = y * w + x;
      if (d[i] === 0) continue;
      for (const [dx, dy, c] of forward) d[i] = Math.min(d[i], d[(y + dy) * w + x + dx] + c);
    }
  for (let y = h - 2; y >= 1; --y)
    for (let x = w - 2; x >= 1; --x) {
      const i = y * w + x;
      if (d[i] === 0) continue;
      for (const [dx, dy, c] of forward) d[i] = Math.min(d[i], d[(y - dy) * w + x - dx] + c);
    }
  let best = null;
  for (const p of pixels) {
    const x = p % width;
    const y = (p - x) / width;
    if (!allowed(x, y)) continue;
    const dist = d[(y - y0 + 1) * w + (x - x0 + 1)];
    const off = Math.hypot(x - cx, (y - cy) * aspect);
    if (!best || dist > best.dist + 1e-9 || (Math.abs(dist - best.dist) <= 1e-9 && off < best.off))
      best = { x, y, dist, off };
  }
  return best;
}

// Pairs of countries whose pixels come within two pixels of each other
// (across a border line), as a map from country to the set of its neighbours.
export function Neighbours(labels, width, height, counts) {
  const near = new Map();
  const add = (a, b) => {
    if (!near.has(a)) near.set(a, new Set());
    near.get(a).add(b);
  };
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const a = labels[y * width + x];
      if (!counts(a)) continue;
      for (let dy = 0; dy <= 2; ++dy)
        for (let dx = -2; dx <= 2; ++dx) {
          if (dy === 0 && dx <= 0) continue;
          const xx = x + dx;
          const yy = y + dy;
          if (xx < 0 || xx >= width || yy >= height) continue;
          const b = labels[yy * width + xx];
          if (b !== a && counts(b)) {
            add(a, b);
            add(b, a);
          }
        }
    }
  return near;
}

// Colours for the countries so that neighbours differ: DSATUR order, each
// country taking, of the colours its neighbours leave free, preferably one
// unlike theirs (`similar` maps a colour to its lighter or darker twin), then
// the one least used by its neighbours' neighbours and on the whole map.
export function ColourGraph(nodes, near, palette, similar = new Map()) {
  const colour = new Map();
  const used = new Map(palette.map((c) => [c, 0]));
  const remaining = new Set(nodes);
  while (remaining.size) {
    let pick = null;
    let pickKey = null;
    for (const n of remaining) {
      const around = [...(near.get(n) ?? [])];
      const saturation = new Set(around.filter((m) => colour.has(m)).map((m) => colour.get(m))).size;
      const key = [saturation, around.length];
      if (!pick || key[0] > pickKey[0] || (key[0] === pickKey[0] && key[1] > pickKey[1])) {
        pick = n;
        pickKey = key;
      }
    }
    const taken = new Set([...(near.get(pick) ?? [])].filter((m) => colour.has(m)).map((m) => colour.get(m)));
    const free = palette.filter((c) => !taken.has(c));
    if (!free.length) throw new Error(`no colour left for country ${pick}`);
    // Among the free colours: the one least used two steps away, then the
    // least used on the whole map.
    const farther = new Map(palette.map((c) => [c, 0]));
    for (const m of near.get(pick) ?? [])
      for (const k of near.get(m) ?? []) if (k !== pick && colour.has(k)) farther.set(colour.get(k), farther.get(colour.get(k)) + 1);
    const alike = (c) => taken.has(similar.get(c));
    free.sort(
      (a, b) =>
        alike(a) - alike(b) ||
        farther.get(a) - farther.get(b) ||
        used.get(a) - used.get(b) ||
        palette.indexOf(a) - palette.indexOf(b),
    );
    colour.set(pick, free[0]);
    used.set(free[0], used.get(free[0]) + 1);
    remaining.delete(pick);
  }
  return colour;
}
