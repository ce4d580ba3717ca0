// The pieces of the capitals and topic tasks: splitting dots that stand too
// close, locating capitals in two sources, reading the facts files.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { AGREE_KM, DistanceKm, LocateCapitals } from '../src/capitals.mjs';
import { AreaKm2, CapitalName, Neighbours, ParseFacts } from '../src/facts.mjs';
import { CapitalPixel, DOT_SPACING, DotsClash, SplitDots, TopicMembers } from '../src/tasks.mjs';

test('dots closer than the spacing go to different parts, each of at least three', () => {
  // Two pairs that clash and free dots around them.
  const dots = [
    { key: 'a', x: 10, y: 10 },
    { key: 'b', x: 10, y: 12 },
    { key: 'c', x: 40, y: 10 },
    { key: 'd', x: 41, y: 11 },
    { key: 'e', x: 80, y: 40 },
    { key: 'f', x: 120, y: 40 },
  ];
  const { parts, left } = SplitDots(dots, 2.4);
  assert.equal(left.length, 0);
  assert.equal(parts.length, 2);
  for (const p of parts) {
    assert.ok(p.length >= 3);
    for (const a of p) for (const b of p) if (a !== b) assert.ok(!DotsClash(a, b, 2.4), `${a.key} ${b.key}`);
  }
  assert.deepEqual(parts.flat().map((d) => d.key).sort(), ['a', 'b', 'c', 'd', 'e', 'f']);
  // Spread out, they all fit one part.
  assert.equal(SplitDots(dots.map((d, i) => ({ ...d, x: i * DOT_SPACING * 2 })), 1).parts.length, 1);
});

test('a part that cannot reach three dots is left out', () => {
  const dots = [
    { key: 'a', x: 0, y: 0 },
    { key: 'b', x: 1, y: 0 },
    { key: 'c', x: 2, y: 0 },
  ];
  const { parts, left } = SplitDots(dots, 1);
  assert.equal(parts.length, 0);
  assert.equal(left.length, 3);
});

test('capitals must be found in both sources and agree within 25 km', () => {
  const at = { AAA: [10, 50], BBB: [20, 0] };
  const geonames = (iso2, name) => (name === 'Nowhere' ? null : at[iso2]);
  const near = (iso3) => [at[iso3][0] + 0.1, at[iso3][1]];
  const countries = [
    { iso3: 'AAA', iso2: 'AAA', capitalEn: 'A' },
    { iso3: 'BBB', iso2: 'BBB', capitalEn: 'B' },
  ];
  const found = LocateCapitals(countries, { geonames, simplemaps: near });
  assert.deepEqual(found.get('AAA'), [10, 50]);
  // 0.3° of longitude on the equator is 33 km.
  const far = (iso3) => [at[iso3][0] + (iso3 === 'BBB' ? 0.3 : 0), at[iso3][1]];
  assert.ok(DistanceKm([20, 0], [20.3, 0]) > AGREE_KM);
  assert.throws(() => LocateCapitals(countries, { geonames, simplemaps: far }), /BBB B: the sources lie 33 km apart/);
  assert.throws(
    () => LocateCapitals([{ iso3: 'AAA', iso2: 'AAA', capitalEn: 'Nowhere' }], { geonames, simplemaps: near }),
    /not in GeoNames/,
  );
});

test('a capital dot takes the nearest pixel of its country that leaves room for the dot', () => {
  // 12 × 12: country 1 in the left half, 2 in the right.
  const w = 12;
  const h = 12;
  const labels = Uint8Array.from({ length: w * h }, (_, p) => (p % w < 6 ? 1 : 2));
  // The city lies on country 2: the dot goes to the nearest pixel of 1
  // from which the arrow's tip stays inside, column 4 (not 5) of row 8.
  const p = CapitalPixel(labels, w, h, 1, [8.5, 8.5], 1);
  assert.deepEqual([p.x, p.row], [4, 8]);
  // On its own country the dot stays at the city.
  const q = CapitalPixel(labels, w, h, 1, [3.5, 7.5], 1);
  assert.deepEqual([q.x, q.row, q.d], [3, 7, 0]);
  assert.equal(CapitalPixel(labels, w, h, 3, [5, 5], 1), null);
});

const cp866 = (text) => {
  const table = new TextDecoder('ibm866').decode(Uint8Array.from({ length: 256 }, (_, i) => i));
  return Buffer.from([...text].map((ch) => table.indexOf(ch)));
};

test('facts files are read by their labels', () => {
  const file = [
    'Страны',
    '* источники',
    'Альфа',
    '*', 'Выход к морю', '10', '<>', 'нет',
    '*', 'Площадь', '20', '<>', '2,02 кв. км, 3-е место',
    '*', 'Соседи', '100', '<>', 'Бета, Гамма,', 'Дельта и ещё 2',
    '*', 'Столица', '180', '<>', 'Порто-Ново (правительство в Котону)',
    '**',
    'Бета',
    '*', 'Соседи', '100', '<>', 'сухопутных границ нет',
    '**',
    '',
  ].join('\r\n');
  const [a, b] = ParseFacts(cp866(file));
  assert.equal(a.name, 'Альфа');
  assert.deepEqual(a.facts.get('Соседи'), ['Бета, Гамма,', 'Дельта и ещё 2']);
  assert.deepEqual(Neighbours(a.facts.get('Соседи')), { names: ['Бета', 'Гамма', 'Дельта'], more: 2, none: false });
  assert.deepEqual(Neighbours(b.facts.get('Соседи')), { names: [], more: 0, none: true });
  assert.equal(AreaKm2(a.facts.get('Площадь')[0]), 2.02);
  assert.equal(AreaKm2('9 596 961 кв. км, 1-е место'), 9596961);
  assert.equal(CapitalName(a.facts.get('Столица')[0]), 'Порто-Ново');
});

test('a neighbour is one that either list names, as a list cut short names only the largest', () => {
  const c = (name, names, more = 0) => ({ name, neighbours: { names, more, none: !names.length } });
  const countries = [c('Китай', ['Индия'], 2), c('Индия', ['Китай']), c('Бутан', ['Индия', 'Китай']), c('Япония', [])];
  assert.deepEqual(
    TopicMembers({ kind: 'neighbours', of: 'Китай' }, countries).map((x) => x.name),
    ['Индия', 'Бутан'],
  );
  assert.deepEqual(TopicMembers({ kind: 'islands' }, countries).map((x) => x.name), ['Япония']);
});
