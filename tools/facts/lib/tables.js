'use strict';
// Small hand-written tables that fill gaps of the packages.

// Russian names of UN sub-regions where CLDR's differ from the atlas usage.
const SUBREGION_RU = {
  '029': 'Карибский бассейн',
  '021': 'Северная Америка',
};

// English names of the UN M49 sub-regions, keyed by their M49 codes.
const SUBREGION_EN = {
  '015': 'Northern Africa', '011': 'Western Africa', '017': 'Middle Africa',
  '014': 'Eastern Africa', '018': 'Southern Africa',
  '029': 'Caribbean', '013': 'Central America', '005': 'South America', '021': 'Northern America',
  '143': 'Central Asia', '030': 'Eastern Asia', '034': 'Southern Asia',
  '035': 'South-eastern Asia', '145': 'Western Asia',
  '151': 'Eastern Europe', '154': 'Northern Europe', '039': 'Southern Europe', '155': 'Western Europe',
  '053': 'Australia and New Zealand', '054': 'Melanesia', '057': 'Micronesia', '061': 'Polynesia',
};

const REGION_EN = { '002': 'Africa', '019': 'Americas', '142': 'Asia', '150': 'Europe', '009': 'Oceania' };

// Russian names of languages that CLDR does not name in Russian.
const LANGUAGE_RU = {
  prs: 'дари',
  bjz: 'белизский креольский',
  zdj: 'коморский',
  pov: 'гвинейский креольский',
  jam: 'ямайский креольский',
  ber: 'берберский',
  cnr: 'черногорский',
  hgm: 'нама',
  kwn: 'квангали',
  smi: 'саамский',
  bwg: 'чибарве',
  kck: 'каланга',
  khi: 'койсанские',
  ndc: 'ндау',
  toi: 'тонга',
  zib: 'зимбабвийский жестовый',
};

// Official languages (ISO 639-3 codes) where world-countries lists a dialect
// or a language that is not official in that country.
const LANGUAGES = {
  AUT: ['deu'],
  CHE: ['deu', 'fra', 'ita', 'roh'],
  CZE: ['ces'],
};

// country-json names of countries whose ISO code it gives differently.
const COUNTRY_JSON_NAME = {
  GBR: 'United Kingdom',
  TLS: 'East Timor',
};

// Years of independence that country-json leaves empty.
const INDEPENDENCE = {
  LKA: 1948,
  TLS: 2002,
};

// Capitals written as Russian atlases write them where CLDR's Russian city
// name differs: the country, and the name that CLDR gives.
const CAPITAL_AS_ATLAS = {
  KWT: 'Кувейт',
};

// Per-flag corrections of the colour choice: a source colour (as drawn in the
// flag's SVG) and the EGA colour it is to take in that flag.
const FLAG_COLOURS = {
  BT: { '#ff4e12': 12 },  // Bhutan's orange half: light red, brown would darken it
};

module.exports = {
  SUBREGION_RU, SUBREGION_EN, REGION_EN, LANGUAGE_RU, LANGUAGES, COUNTRY_JSON_NAME, INDEPENDENCE, CAPITAL_AS_ATLAS, FLAG_COLOURS,
};
