// Capitals and topics: the tasks of a map set besides its regions. A
// capitals task asks the capital cities of a sub-region's countries, each a
// "+" line (dot and arrow) at the city; a topic asks the countries that a
// column of the facts files singles out, marked as in the region's tasks.

// A task line holds a name of at most 24 characters.
export const NAME_LIMIT = 24;

// Capitals whose name is longer than a line allows, in the short form that
// atlases use.
export const SHORT_CAPITALS = { 'Шри-Джаяварденепура-Котте': 'Котте' };

export function ShortCapital(name) {
  const short = SHORT_CAPITALS[name] ?? name;
  if ([...short].length > NAME_LIMIT) throw new Error(`capital longer than ${NAME_LIMIT} characters: ${name}`);
  return short;
}

// Dots closer than this (screen-square units) cannot be told apart.
export const DOT_SPACING = 7;

export function DotsClash(a, b, aspect) {
  return Math.hypot(a.x - b.x, (a.y - b.y) * aspect) < DOT_SPACING;
}

// Splits dots ({ key, x, y }, in a fixed order) into parts in which any two
// stand at least DOT_SPACING apart, each of at least `least` dots: first
// each dot to the first part it fits, then a part that came out too small
// takes dots of the larger parts that fit it. Dots of a part still too
// small are left out. Returns { parts: [[dot…]…], left: [dot…] }.
export function SplitDots(dots, aspect, least = 3) {
  const parts = [];
  for (const d of dots) {
    const part = parts.find((p) => p.every((o) => !DotsClash(o, d, aspect)));
    if (part) part.push(d);
    else parts.push([d]);
  }
  for (const small of parts) {
    for (const donor of parts) {
      if (donor === small) continue;
      for (let i = 0; i < donor.length && small.length < least && donor.length > least; ) {
        if (small.every((o) => !DotsClash(o, donor[i], aspect))) small.push(...donor.splice(i, 1));
        else ++i;
      }
    }
  }
  const left = parts.filter((p) => p.length < least).flat();
  const kept = parts.filter((p) => p.length >= least);
  for (const p of kept) p.sort((a, b) => dots.indexOf(a) - dots.indexOf(b));
  return { parts: kept, left };
}

// Of the arrow (put up and to the right of the dot), the corner nearest
// the dot must show: its tip, this many pixels across and up from the
// dot's point. The rest of the arrow may be cut off by the picture's top
// or right edge (the game clips it to the map), so that a capital on the
// edge of the map keeps its dot at the city.
export const ARROW_TIP = 8;

// The place of a capital's dot on a picture: the pixel of the country
// nearest to the city (the city's own where it shows the country) from
// which the dot and the arrow's tip stay inside the picture; null when the
// picture shows no pixel of the country. `labels` are the picture's
// country numbers, top row first; `at` the city's projected [x, row].
// The dot's point is 2 pixels left of and below the pixel.
export function CapitalPixel(labels, width, height, number, at, aspect) {
  const ok = (x, row) => x - 2 >= 1 && x - 2 + ARROW_TIP <= width - 2 && row + 2 <= height - 2 && row + 2 - ARROW_TIP >= 1;
  let best = null;
  for (let row = 0; row < height; ++row)
    for (let x = 0; x < width; ++x) {
      if (labels[row * width + x] !== number || !ok(x, row)) continue;
      const d = Math.hypot(x + 0.5 - at[0], (row + 0.5 - at[1]) * aspect);
      if (!best || d < best.d) best = { x, row, d };
    }
  return best;
}

// The topics of a region, by kind. Each selects from `countries` (the
// region's members with their facts: { iso3, name, coast, area,
// neighbours }); a union's topic has its members' codes in `members`.
export function TopicMembers(topic, countries) {
  switch (topic.kind) {
    case 'landlocked':
      return countries.filter((c) => !c.coast);
    case 'islands':
      return countries.filter((c) => c.neighbours.none);
    case 'largest':
      return [...countries].sort((a, b) => b.area - a.area).slice(0, topic.count);
    case 'smallest':
      return [...countries].sort((a, b) => a.area - b.area).slice(0, topic.count);
    case 'neighbours': {
      const of = countries.find((c) => c.name === topic.of);
      if (!of) throw new Error(`${topic.of} is not on the map`);
      // A list cut short ("и ещё N") names its largest neighbours; a country
      // is a neighbour when either list names the other.
      return countries.filter((c) => c !== of && (of.neighbours.names.includes(c.name) || c.neighbours.names.includes(of.name)));
    }
    case 'union':
      return countries.filter((c) => topic.members.has(c.iso3));
    default:
      throw new Error(`unknown topic ${topic.kind}`);
  }
}
