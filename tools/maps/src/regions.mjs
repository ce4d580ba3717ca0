// The five regions of the image game: which countries of the names table
// they ask, how they are projected, what part of the globe the picture must
// show, and the tasks offered on each map set.
import { geoAzimuthalEqualArea, geoConicConformal } from 'd3-geo';

// Each sub-region is one group bit, in the order listed. A task asks the
// countries of the sub-regions it names; `code` becomes part of the task's
// file base name (screen letter, region, code: at most 8 characters).
// `capitals` are the capitals tasks, `code` their part of the base name
// after the kind letter K; `neighboursOf` names the country of the
// neighbours topic (see TOPICS).
export const REGIONS = [
  {
    key: 'AFR',
    title: 'Африка',
    unRegion: 'Africa',
    subregions: ['Northern Africa', 'Western Africa', 'Middle Africa', 'Eastern Africa', 'Southern Africa'],
    tasks: [
      { code: 'NO', title: 'Северная Африка', subregions: ['Northern Africa'] },
      { code: 'WE', title: 'Западная Африка', subregions: ['Western Africa'] },
      { code: 'MI', title: 'Центральная Африка', subregions: ['Middle Africa'] },
      { code: 'EA', title: 'Восточная Африка', subregions: ['Eastern Africa'] },
      { code: 'SO', title: 'Южная Африка', subregions: ['Southern Africa'] },
      { code: 'NW', title: 'Северная и Западная Африка', subregions: ['Northern Africa', 'Western Africa'] },
      { code: 'MS', title: 'Центральная и Южная Африка', subregions: ['Middle Africa', 'Southern Africa'] },
    ],
    capitals: [
      { code: 'NO', title: 'Столицы Северной Африки', subregions: ['Northern Africa'] },
      { code: 'WE', title: 'Столицы Западной Африки', subregions: ['Western Africa'] },
      { code: 'MI', title: 'Столицы Центральной Африки', subregions: ['Middle Africa'] },
      { code: 'EA', title: 'Столицы Восточной Африки', subregions: ['Eastern Africa'] },
      { code: 'SO', title: 'Столицы Южной Африки', subregions: ['Southern Africa'] },
    ],
    neighboursOf: { name: 'ДР Конго', title: 'Соседи ДР Конго' },
    projection: () => geoAzimuthalEqualArea().rotate([-17, -2]),
    // [west, south, east, north] in degrees: the picture shows every part of
    // the region's countries that lies wholly inside, and the points of `show`.
    extent: [-30, -40, 60, 40],
  },
  {
    key: 'ASI',
    title: 'Азия',
    unRegion: 'Asia',
    subregions: ['Western Asia', 'Central Asia', 'Southern Asia', 'Eastern Asia', 'South-eastern Asia'],
    tasks: [
      { code: '', title: 'Все страны Азии', subregions: 'all' },
      { code: 'WE', title: 'Западная Азия', subregions: ['Western Asia'] },
      { code: 'CE', title: 'Центральная Азия', subregions: ['Central Asia'] },
      { code: 'SO', title: 'Южная Азия', subregions: ['Southern Asia'] },
      { code: 'EA', title: 'Восточная Азия', subregions: ['Eastern Asia'] },
      { code: 'SE', title: 'Юго-Восточная Азия', subregions: ['South-eastern Asia'] },
    ],
    capitals: [
      { code: 'WE', title: 'Столицы Западной Азии', subregions: ['Western Asia'] },
      { code: 'CE', title: 'Столицы Центральной Азии', subregions: ['Central Asia'] },
      { code: 'SO', title: 'Столицы Южной Азии', subregions: ['Southern Asia'] },
      { code: 'EA', title: 'Столицы Восточной Азии', subregions: ['Eastern Asia'] },
      { code: 'SE', title: 'Столицы Юго-Восточной Азии', subregions: ['South-eastern Asia'] },
    ],
    neighboursOf: { name: 'Китай', title: 'Соседи Китая' },
    projection: () => geoAzimuthalEqualArea().rotate([-87, -25]),
    extent: [25, -12, 150, 56],
  },
  {
    key: 'EUR',
    title: 'Европа',
    unRegion: 'Europe',
    subregions: ['Northern Europe', 'Western Europe', 'Southern Europe', 'Eastern Europe'],
    tasks: [
      { code: '', title: 'Все страны Европы', subregions: 'all' },
      { code: 'NO', title: 'Северная Европа', subregions: ['Northern Europe'] },
      { code: 'WE', title: 'Западная Европа', subregions: ['Western Europe'] },
      { code: 'SO', title: 'Южная Европа', subregions: ['Southern Europe'] },
      { code: 'EA', title: 'Восточная Европа', subregions: ['Eastern Europe'] },
    ],
    capitals: [
      { code: 'NO', title: 'Столицы Северной Европы', subregions: ['Northern Europe'] },
      { code: 'WE', title: 'Столицы Западной Европы', subregions: ['Western Europe'] },
      { code: 'SO', title: 'Столицы Южной Европы', subregions: ['Southern Europe'] },
      { code: 'EA', title: 'Столицы Восточной Европы', subregions: ['Eastern Europe'] },
    ],
    neighboursOf: { name: 'Германия', title: 'Соседи Германии' },
    projection: () => geoAzimuthalEqualArea().rotate([-12, -53]),
    extent: [-25, 34, 45, 72],
    show: [[42, 57]],
  },
  {
    key: 'NAM',
    title: 'Северная и Центральная Америка',
    unRegion: 'Americas',
    subregions: ['Northern America', 'Central America', 'Caribbean'],
    tasks: [
      { code: '', title: 'Все страны', subregions: 'all' },
      { code: 'NC', title: 'Северная и Центральная Америка', subregions: ['Northern America', 'Central America'] },
      { code: 'CE', title: 'Центральная Америка', subregions: ['Central America'] },
      { code: 'CB', title: 'Карибский бассейн', subregions: ['Caribbean'] },
    ],
    capitals: [
      { code: 'NC', title: 'Столицы Сев. и Центр. Америки', subregions: ['Northern America', 'Central America'] },
      { code: 'CB', title: 'Столицы Карибского бассейна', subregions: ['Caribbean'] },
    ],
    neighboursOf: { name: 'Гватемала', title: 'Соседи Гватемалы' },
    projection: () => geoConicConformal().parallels([20, 60]).rotate([96, 0]),
    extent: [-141.5, 5, -50, 74],
  },
  {
    key: 'SAM',
    title: 'Южная Америка',
    unRegion: 'Americas',
    subregions: ['South America'],
    tasks: [{ code: '', title: 'Все страны Южной Америки', subregions: 'all' }],
    capitals: [{ code: 'AL', title: 'Столицы Южной Америки', subregions: ['South America'] }],
    neighboursOf: { name: 'Бразилия', title: 'Соседи Бразилии' },
    projection: () => geoAzimuthalEqualArea().rotate([60, 18]),
    extent: [-85, -60, -30, 15],
  },
];

// The topics offered on every map set that has at least three countries for
// them, after the kind letter T in the base name. The largest and smallest
// take ten countries of a region of at least 20, else five; the members of
// a union are those of the unions table (tools/countries/unions.tsv).
export const TOPICS = [
  { code: 'LA', kind: 'landlocked', title: 'Страны без выхода к морю' },
  { code: 'IS', kind: 'islands', title: 'Островные государства' },
  { code: 'BG', kind: 'largest', title: (n) => `${n === 10 ? 'Десять' : 'Пять'} крупнейших стран` },
  { code: 'SM', kind: 'smallest', title: (n) => `${n === 10 ? 'Десять' : 'Пять'} самых маленьких стран` },
  { code: 'NB', kind: 'neighbours' },
  { code: 'EU', kind: 'union', union: 'EU', title: 'Страны Евросоюза' },
  { code: 'AS', kind: 'union', union: 'ASEAN', title: 'Страны АСЕАН' },
];
