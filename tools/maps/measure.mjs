// Prints, for every map picture, each member state's drawn area against its
// area on the same projection, in pixels: the pixels of its own colour (what
// marking fills, borders not counted) and the pixels its projected shape
// covers, with their ratio and the number of parts it falls into. Countries
// large enough to be filled that keep less than half of their area are
// marked "LOST", and counted at the end.
//
//   node measure.mjs [--all]      (without --all only the LOST lines)
import { join } from 'node:path';

import { FitProjection, MakePicture, ReadCountries, RegionMembers, SCREENS, SIZES } from './generate.mjs';
import { LoadAtlas, ProjectRings, RingsArea } from './src/geometry.mjs';
import { REGIONS } from './src/regions.mjs';

const here = new URL('.', import.meta.url).pathname;
const all = process.argv.includes('--all');

const countries = ReadCountries(join(here, '../countries/countries.tsv'));
const atlas = LoadAtlas();
const atlasByIso = new Map(atlas.map((a) => [a.iso3, a]));
const lost = [];
for (const region of REGIONS) {
  const members = RegionMembers(region, countries, atlasByIso);
  const fitted = FitProjection(region, members);
  const areas = atlas.map((a) => ({ ...a, rings: ProjectRings(fitted.projection, a.geometry) }));
  for (const screen of SCREENS) {
    const picture = MakePicture(fitted, screen, areas, members);
    const drawn = new Map();
    for (const v of picture.labels) drawn.set(v, (drawn.get(v) ?? 0) + 1);
    for (const m of members.values()) {
      const area = picture.numbered.find((a) => a.iso3 === m.iso3);
      const expected = RingsArea(area.rings) / screen.aspect;
      const have = drawn.get(area.number) ?? 0;
      const ratio = have / expected;
      const parts = picture.parts.get(area.number)?.length ?? 0;
      const line = `${screen.key}${region.key} ${m.iso3} ${have} of ${expected.toFixed(1)} ${(100 * ratio).toFixed(0)}% parts ${parts}`;
      // Shapes smaller than a filled country's least part are dots anyway.
      const counts = expected >= SIZES[screen.key].fill && ratio < 0.5;
      if (counts) lost.push(line);
      if (all || counts) console.log(counts ? `${line} LOST` : line);
    }
  }
}
console.log(`${lost.length} countries large enough to fill keep less than half of their area`);
