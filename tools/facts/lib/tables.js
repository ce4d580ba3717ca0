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

// Russian names of languages where CLDR has none, or names a variety more
// narrowly than the language that the country makes official.
const LANGUAGE_RU = {
  zdj: 'коморский', wni: 'коморский',
  // CLDR: тамазигхтский; the column writes a language that has a noun of its
  // own as that noun (дари, ташельхит, суахили).
  zgh: 'тамазигхт',
  cnr: 'черногорский',
  nd: 'ндебеле',
  ckb: 'курдский',
  bwg: 'чибарве',
  kck: 'каланга',
  khi: 'койсанские',
  nmq: 'намбья',
  ndc: 'ндау',
  toi: 'тонга',
};

// Russian names of a language in one country where it has a name of its own
// there (Afghanistan's Persian is Dari).
const LANGUAGE_RU_IN = {
  AFG: { fa: 'дари' },
};

// Where CLDR's territory data (cldr-core 48.2.0, territoryInfo) lags behind
// a country's law: languages to add to or remove from its official and de
// facto official ones (CLDR codes), with the law and its date; `unnamed`
// official languages are counted without a name. The generator fails when
// CLDR comes to agree, so that the entry is dropped then.
const LANGUAGE_CORRECTIONS = {
  DZA: { add: ['zgh'], remove: ['fr'], source: 'Constitution of Algeria, art. 3-4: Arabic, and Tamazight official since 7 March 2016; French has no official status' },
  MAR: { add: ['zgh'], remove: ['tzm', 'fr'], source: 'Constitution of Morocco, art. 5, 29 July 2011: Arabic and Amazigh (Standard Moroccan Tamazight); French has no official status' },
  TUN: { remove: ['fr'], source: 'Constitution of Tunisia, art. 1, 25 July 2022: Arabic only' },
  NGA: { remove: ['yo'], source: 'Constitution of Nigeria, 1999, s. 55: English; Yoruba, Hausa and Igbo are national, not official languages' },
  SEN: { remove: ['wo'], source: 'Constitution of Senegal, art. 1, 22 January 2001: French official, Wolof one of the national languages' },
  MDG: { remove: ['en'], source: 'Constitution of Madagascar, art. 4, 11 December 2010: Malagasy and French' },
  RWA: { add: ['sw'], source: 'Law No. 02/2017 of 8 February 2017, Official Gazette of Rwanda: Swahili official' },
  ZAF: {
    add: ['af', 'nr', 'nso', 'ss', 'st', 'tn', 'ts', 've', 'xh', 'zu'],
    source: 'Constitution of South Africa, s. 6, 1996: eleven official languages (sign language, official since 2023, is not listed: the column lists spoken languages)',
  },
  ZWE: {
    add: ['ny', 'bwg', 'kck', 'khi', 'nmq', 'ndc', 'ts', 'st', 'toi', 'tn', 've', 'xh'],
    source: 'Constitution of Zimbabwe, s. 6, 22 May 2013: sixteen officially recognised languages (sign language not listed)',
  },
  BOL: {
    add: ['gn'], unnamed: 33,
    source: 'Constitution of Bolivia, art. 5, 7 February 2009: Spanish and 36 native languages; the four most spoken are named, the others counted',
  },
  PER: { add: ['ay'], source: 'Constitution of Peru, art. 48, 1993: Spanish, and where they predominate Quechua, Aymara and the other native languages' },
  ISR: { remove: ['ar'], source: 'Basic Law: Israel as the Nation-State of the Jewish People, s. 4, 19 July 2018: Hebrew is the state language; Arabic has a special status, no longer official' },
  IRQ: { add: ['ckb'], source: 'Constitution of Iraq, art. 4, 15 October 2005: Arabic and Kurdish' },
  MKD: { add: ['sq'], source: 'Law on the Use of Languages, in force 14 January 2019: Albanian official nationwide' },
  MNE: { add: ['cnr'], remove: ['sr'], source: 'Constitution of Montenegro, art. 13, 19 October 2007: Montenegrin' },
  UKR: { remove: ['ru'], source: 'Constitution of Ukraine, art. 10, and the state language law of 25 April 2019: Ukrainian only' },
  CHE: { add: ['rm'], remove: ['gsw'], source: 'Federal Constitution of Switzerland, art. 70, 1999: German, French, Italian, and Romansh with its speakers; Swiss German is a spoken form of German' },
  LIE: { remove: ['gsw'], source: 'Constitution of Liechtenstein, art. 6: German; the Alemannic dialect is a spoken form of it' },
  ETH: {
    add: ['om', 'ti', 'so', 'aa'],
    source: 'Council of Ministers of Ethiopia, 2020: Afaan Oromo, Tigrinya, Somali and Afar federal working languages beside Amharic',
  },
};

// Areas of the map's border data that are no country and so no neighbour.
const NOT_A_NEIGHBOUR = {
  KAS: 'the Siachen glacier region, disputed between India and Pakistan',
};

// country-json names of countries whose ISO code it gives differently.
const COUNTRY_JSON_NAME = {
  GBR: 'United Kingdom',
  TLS: 'East Timor',
};

// Russian names of currencies where CLDR's differ from those of the Bank of
// Russia's official exchange rates (the usage of Russian banks and atlases).
const CURRENCY_RU = {
  KZT: { name: 'казахстанский тенге', source: 'Bank of Russia, official rates (CLDR: казахский тенге)' },
  SZL: { name: 'лилангени', source: 'the country is Eswatini since 2018 (CLDR: свазилендский лилангени)' },
  XAF: { name: 'франк КФА ВЕАС', source: 'Russian classifier of currencies OK 014: Cyrillic letters (CLDR: BEAC in Latin)' },
};

// Cyrillic country code domains that world-countries lacks, as delegated in
// the root zone (IANA root zone database, 2025). Kazakhstan's .қаз has a
// letter that code page 866 lacks and cannot be shown.
const CYRILLIC_DOMAINS = {
  BLR: { add: ['.бел'] },
  BGR: { add: ['.бг'] },
  MKD: { add: ['.мкд'] },
  MNG: { add: ['.мон'] },
};

// Areas in km² where world-countries is plainly off, with the source of
// the figure used (every area was compared with country-json's surface
// areas; these are the ones where world-countries counts sea or is in error;
// the other differences are listed in accepted.js).
const AREA_KM2 = {
  CHN: { km2: 9596961, source: 'UN Statistics Division, Demographic Yearbook (world-countries 5.1.0 gives 9 706 961, 110 000 km² more)' },
  PHL: { km2: 300000, source: 'UN Statistics Division, Demographic Yearbook, as country-json 2.3.0 gives it (world-countries 5.1.0 gives 342 353, counting sea between the islands)' },
};

// The year of the populations of CLDR's territory data (cldr-core 48.2.0,
// territoryInfo: CLDR 48 of 2025, estimates of the World Factbook).
const POPULATION_YEAR = 2025;

// Populations where CLDR's figure is plainly not the country's resident
// population: the figure it gives (replaces, so that a new package version
// is looked at again), the number used to rank, the fact shown, and its
// source. Where the World Bank's figure of 2018 (country-json 2.3.0) is the
// nearer one, it is shown with its year.
const WORLD_BANK_2018 = 'World Bank, 2018, as country-json 2.3.0 gives it';
const POPULATION = {
  ERI: {
    replaces: 6343960,
    people: 3500000,
    fact: 'около 3,5 млн чел. (2018, оценка ООН)',
    source: 'UN World Population Prospects (2019 and later revisions): about 3.5 million in 2018, rounded to 0.1 million; Eritrea has never held a census and CLDR gives about twice as many',
  },
  GEO: {
    replaces: 4900960, people: 3726549, fact: '3 726 549 чел. (2018)',
    source: `${WORLD_BANK_2018}; CLDR's figure is the estimate from before the census of 2014, which counted 3.7 million`,
  },
  KWT: {
    replaces: 3138360, people: 4137309, fact: '4 137 309 чел. (2018)',
    source: `${WORLD_BANK_2018}; CLDR's figure leaves out much of the foreign workforce, more than half of the residents`,
  },
  MCO: {
    replaces: 31813, people: 38682, fact: '38 682 чел. (2018)',
    source: `${WORLD_BANK_2018}; Monaco's own statistics count about 38 000 residents, CLDR about 32 000`,
  },
  MDA: {
    replaces: 3599530, people: 2706049, fact: '2 706 049 чел. (2018)',
    source: `${WORLD_BANK_2018}; CLDR's figure counts Transnistria and those who have emigrated`,
  },
  MDV: {
    replaces: 388858, people: 515696, fact: '515 696 чел. (2018)',
    source: `${WORLD_BANK_2018}; CLDR's figure leaves out the foreign residents (the census of 2022 counted about 515 000)`,
  },
  OMN: {
    replaces: 3901990, people: 4829483, fact: '4 829 483 чел. (2018)',
    source: `${WORLD_BANK_2018}; CLDR's figure leaves out much of the foreign workforce`,
  },
  SOM: {
    replaces: 13017300, people: 15008154, fact: '15 008 154 чел. (2018)',
    source: `${WORLD_BANK_2018}; CLDR's figure of 2025 lies below it, where the UN estimate more than 18 million`,
  },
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
  SUBREGION_RU, SUBREGION_EN, REGION_EN, LANGUAGE_RU, LANGUAGE_RU_IN, LANGUAGE_CORRECTIONS, NOT_A_NEIGHBOUR, AREA_KM2, POPULATION_YEAR, POPULATION, CURRENCY_RU, CYRILLIC_DOMAINS, COUNTRY_JSON_NAME, CAPITAL_AS_ATLAS, FLAG_COLOURS,
};
