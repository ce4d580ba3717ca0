'use strict';
// Writes the data game's facts files AFRIKA, AMERIKA, ASIEN and EUROPA, the
// flag pictures FL_<iso3>.PCX and the heading pictures E<name>.PCX and
// C<name>.PCX into the data directory.
//   node generate.js DATA_DIR PCXCONV
// Sources: the npm packages pinned by package-lock.json, the land borders
// that tools/maps writes (tools/countries/borders.tsv) and those too small
// for its atlas (tools/countries/borders_extra.tsv), the years of
// independence (tools/countries/independence.tsv), the names and capitals tables in tools/countries, and lib/tables.js.

const fs = require('fs');
const os = require('os');
const path = require('path');

const cp866 = require('./lib/cp866');
const tables = require('./lib/tables');
const pictures = require('./lib/pictures');

const COUNTRIES_DIR = path.join(__dirname, '..', 'countries');

// Limits of the facts file and of the game's screen.
const MAX_COUNTRIES = 50;
const MAX_SLOTS = 16;
const MAX_ROWS = 16;
const SHOP_LINE = 20;
const MAX_LINE = 56;
const MAX_NAME = 24;

const FILES = [
  { base: 'AFRIKA', region: 'Africa', title: 'Страны Африки', where: 'в Африке' },
  { base: 'AMERIKA', region: 'Americas', title: 'Страны Америки', where: 'в Америке' },
  { base: 'ASIEN', region: 'Asia', title: 'Страны Азии', where: 'в Азии' },
  { base: 'EUROPA', region: 'Europe', title: 'Страны Европы', where: 'в Европе' },
];

// The independence fact of a country that was never a colony, protectorate
// or part of another state.
const NEVER_DEPENDENT = 'никогда не была зависимой';

// Header line 2: begins with "*" as the game requires, and names the sources.
const MARKER = '* Источники: world-countries (ODbL 1.0), Unicode CLDR, country-json';

// The fact slots: label and price, the same in every country of a file.
const SLOTS = [
  { key: 'region', label: 'Регион', price: 10 },
  { key: 'sea', label: 'Выход к морю', price: 10 },
  { key: 'area', label: 'Площадь', price: 20 },
  { key: 'population', label: 'Население', price: 30 },
  { key: 'independence', label: 'Независимость', price: 50 },
  { key: 'phone', label: 'Телефонный код', price: 50 },
  { key: 'currency', label: 'Валюта', price: 60 },
  { key: 'languages', label: 'Языки', price: 80 },
  { key: 'neighbours', label: 'Соседи', price: 100 },
  { key: 'domain', label: 'Интернет-домен', price: 120 },
  { key: 'capital', label: 'Столица', price: 180 },
  { key: 'flag', label: 'Флаг', price: 220 },
];

function readTsv(file) {
  const [header, ...rows] = fs.readFileSync(file, 'utf8').replace(/\r/g, '').trim().split('\n');
  const keys = header.split('\t');
  return rows.map((line) => {
    const cells = line.split('\t');
    if (cells.length !== keys.length) throw new Error(`${file}: wrong number of cells in ${line}`);
    return Object.fromEntries(keys.map((k, i) => [k, cells[i]]));
  });
}

function fail(message) {
  throw new Error(message);
}

function groupDigits(n) {
  return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
}

function formatArea(km2) {
  if (km2 < 100 && !Number.isInteger(km2)) return km2.toFixed(2).replace('.', ',');
  return groupDigits(Math.round(km2));
}

// Lays out items joined with ", " in one line, or in two when they do not
// fit in one. Items are texts or { text, weight }: when even two lines are
// too short, the items of least weight are left out and counted at the end
// as "и ещё N", so that the weightiest ones are always shown; `unnamed`
// more are counted there without a name. Items keep their order.
function listLines(items, unnamed = 0) {
  const all = items.map((item, order) => (typeof item === 'string' ? { text: item, weight: 0, order } : { ...item, order }));
  const dropOrder = [...all].sort((a, b) => a.weight - b.weight || b.order - a.order);
  for (let left = 0; left < all.length; left++) {
    const gone = new Set(dropOrder.slice(0, left));
    const lines = layOut(all.filter((i) => !gone.has(i)).map((i) => i.text), left + unnamed);
    if (lines) return lines;
  }
  fail(`cannot fit ${all.map((i) => i.text).join(', ')}`);
}

// The texts in one or two lines of at most MAX_LINE characters, "и ещё N"
// after the last when N are left out; null when they do not fit.
function layOut(texts, left) {
  const tail = left > 0 ? ` и ещё ${left}` : '';
  const one = texts.join(', ') + tail;
  if (one.length <= MAX_LINE) return [one];
  const lines = [''];
  for (let i = 0; i < texts.length; i++) {
    const piece = texts[i] + (i === texts.length - 1 ? tail : ',');
    const current = lines[lines.length - 1];
    const joined = current ? `${current} ${piece}` : piece;
    if (joined.length <= MAX_LINE) lines[lines.length - 1] = joined;
    else if (lines.length < 2 && piece.length <= MAX_LINE) lines.push(piece);
    else return null;
  }
  return lines;
}

// The languages official at the national level (de jure or de facto), as
// { code, name, weight }: CLDR's territory data with its official and de
// facto official languages, one entry per language (scripts and written
// standards of one language count once), then the corrections of
// tables.LANGUAGE_CORRECTIONS. The weight is the share of speakers that
// CLDR gives (0 where it gives none), sorted by Russian name.
function officialLanguages(src, iso2, iso3) {
  const population = src.territoryInfo[iso2].languagePopulation;
  const baseOf = (code) => code.split('_')[0];
  let codes = Object.entries(population)
    .filter(([, v]) => v._officialStatus === 'official' || v._officialStatus === 'de_facto_official')
    .map(([code]) => baseOf(code));
  // Norwegian's two written standards are one language.
  if (codes.includes('no')) codes = codes.filter((c) => c !== 'nb' && c !== 'nn');
  const fix = tables.LANGUAGE_CORRECTIONS[iso3];
  if (fix) {
    for (const c of fix.remove || []) if (!codes.includes(c)) fail(`${iso3}: CLDR no longer lists ${c}; check LANGUAGE_CORRECTIONS`);
    for (const c of fix.add || []) if (codes.includes(c)) fail(`${iso3}: CLDR now lists ${c}; check LANGUAGE_CORRECTIONS`);
    codes = codes.filter((c) => !(fix.remove || []).includes(c)).concat(fix.add || []);
  }
  codes = [...new Set(codes)];
  if (!codes.length) fail(`${iso3}: no official language`);
  const share = (code) => Math.max(0, ...Object.entries(population)
    .filter(([c]) => baseOf(c) === code).map(([, v]) => Number(v._populationPercent) || 0));
  return codes.map((code) => {
    const name = (tables.LANGUAGE_RU_IN[iso3] || {})[code] || tables.LANGUAGE_RU[code] || src.ruLanguages[code];
    if (!name) fail(`no Russian name of language ${code}`);
    return { code, text: name, name, weight: share(code) };
  }).sort((a, b) => a.name.localeCompare(b.name, 'ru'));
}

function loadSources() {
  const req = (name) => require(name);
  const worldCountries = req('world-countries');
  const territoryContainment = req('cldr-core/supplemental/territoryContainment.json').supplemental.territoryContainment;
  const territoryInfo = req('cldr-core/supplemental/territoryInfo.json').supplemental.territoryInfo;
  const currencyData = req('cldr-core/supplemental/currencyData.json').supplemental.currencyData.region;
  const ruTerritories = req('cldr-localenames-full/main/ru/territories.json').main.ru.localeDisplayNames.territories;
  const ruLanguages = req('cldr-localenames-full/main/ru/languages.json').main.ru.localeDisplayNames.languages;
  const ruCurrencies = req('cldr-numbers-full/main/ru/currencies.json').main.ru.numbers.currencies;
  const ruZones = req('cldr-dates-full/main/ru/timeZoneNames.json').main.ru.dates.timeZoneNames.zone;
  const enZones = req('cldr-dates-full/main/en/timeZoneNames.json').main.en.dates.timeZoneNames.zone;
  return {
    worldCountries, territoryContainment, territoryInfo, currencyData, ruTerritories, ruLanguages, ruCurrencies,
    ruZones, enZones,
  };
}

// Zone id → exemplar city, over CLDR's nested zone tables.
function flattenZones(tree, prefix = '', out = {}) {
  for (const [key, value] of Object.entries(tree)) {
    if (value && typeof value === 'object' && !('exemplarCity' in value) && !('long' in value) && !('short' in value))
      flattenZones(value, `${prefix}${key}/`, out);
    else out[prefix + key] = value && value.exemplarCity;
  }
  return out;
}

function normaliseCity(name) {
  return name.normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/^City of /, '').replace(/ City$/, '')
    .replace(/[-_']/g, ' ').toLowerCase();
}

// Checks the tables in tools/countries against the packages: every UN member
// once, regions and sub-regions as CLDR's copy of M49, names within the
// limit, capitals as CLDR's Russian city names where CLDR has the city.
function checkTables(src, countries, capitals, log) {
  // world-countries counts the Holy See, an observer state, among the members.
  const members = src.worldCountries.filter((c) => c.unMember && c.cca3 !== 'VAT');
  if (members.length !== 193) fail(`expected 193 UN members, found ${members.length}`);
  const byIso3 = new Map(countries.map((c) => [c.iso3, c]));
  if (byIso3.size !== countries.length) fail('countries.tsv: an iso3 code appears twice');
  for (const m of members) if (!byIso3.has(m.cca3)) fail(`countries.tsv lacks ${m.cca3}`);
  if (countries.length !== members.length) fail('countries.tsv holds a country that is not a UN member');

  const tc = src.territoryContainment;
  const subOf = {}, topOf = {};
  for (const code of Object.keys(tables.SUBREGION_EN)) for (const t of tc[code]._contains) subOf[t] = code;
  for (const code of Object.keys(tables.REGION_EN)) for (const s of tc[code]._contains) topOf[s] = code;
  const names = new Set();
  for (const m of members) {
    const row = byIso3.get(m.cca3);
    const sub = subOf[m.cca2];
    if (row.un_subregion !== tables.SUBREGION_EN[sub] || row.un_region !== tables.REGION_EN[topOf[sub]])
      fail(`${m.cca3}: region ${row.un_region} / ${row.un_subregion}, CLDR says ${tables.REGION_EN[topOf[sub]]} / ${tables.SUBREGION_EN[sub]}`);
    if ([...row.name_ru].length > MAX_NAME) fail(`${m.cca3}: name longer than ${MAX_NAME}`);
    if (!cp866.encodable(row.name_ru) || row.name_ru.includes(':')) fail(`${m.cca3}: name not usable`);
    if (names.has(row.name_ru)) fail(`${row.name_ru} twice`);
    names.add(row.name_ru);
    const cap = capitals.get(m.cca3);
    if (!cap || cap.capital_ru !== row.capital_ru) fail(`${m.cca3}: capitals.tsv and countries.tsv differ`);
  }

  const ru = flattenZones(src.ruZones), en = flattenZones(src.enZones);
  let checked = 0;
  const missing = [], differ = [];
  for (const cap of capitals.values()) {
    const wanted = normaliseCity(cap.capital_en);
    const zone = Object.keys(ru).find((z) => {
      const city = en[z] || z.split('/').pop();
      return normaliseCity(city) === wanted;
    });
    if (!zone || !ru[zone]) { missing.push(cap.iso3); continue; }
    const plain = (s) => s.replace(/ё/g, 'е');
    if (plain(ru[zone]) === plain(cap.capital_ru)) { checked++; continue; }
    if (tables.CAPITAL_AS_ATLAS[cap.iso3] === ru[zone]) log(`capital ${cap.capital_ru}: CLDR writes ${ru[zone]}`);
    else differ.push(`${cap.iso3}: capital ${cap.capital_ru}, CLDR ${zone} says ${ru[zone]}`);
  }
  if (differ.length) fail(differ.join('\n'));
  log(`capitals: ${checked} agree with CLDR's Russian city names, ${missing.length} are not in CLDR`);
  return { subOf };
}

// The land borders: those of the maps' atlas (borders.tsv, written by
// tools/maps) and the real ones too small for it (borders_extra.tsv, each
// with its reason), both ways. iso3 → neighbours' iso3 codes.
function readBorders() {
  const borders = new Map(readTsv(path.join(COUNTRIES_DIR, 'borders.tsv')).map((r) => [r.iso3, r.neighbours.split(' ')]));
  for (const { iso3, neighbour, reason } of readTsv(path.join(COUNTRIES_DIR, 'borders_extra.tsv'))) {
    if (!reason) fail(`borders_extra.tsv: ${iso3} ${neighbour} without a reason`);
    for (const [a, b] of [[iso3, neighbour], [neighbour, iso3]]) {
      const list = borders.get(a) || [];
      if (list.includes(b)) fail(`borders.tsv now has ${a} ${b}; drop it from borders_extra.tsv`);
      borders.set(a, [...list, b].sort());
    }
  }
  return borders;
}

function buildCountry(src, row, capital, ctx) {
  const wc = ctx.wcByIso3.get(row.iso3);
  const facts = {};

  const sub = ctx.subOf[wc.cca2];
  facts.region = [tables.SUBREGION_RU[sub] || src.ruTerritories[sub]];
  facts.sea = [wc.landlocked ? 'нет' : 'есть'];

  const counted = Number((src.territoryInfo[wc.cca2] || {})._population);
  if (!(counted > 0)) fail(`${row.iso3}: no population in CLDR`);
  const popFix = tables.POPULATION[row.iso3];
  if (popFix && popFix.replaces !== counted)
    fail(`${row.iso3}: CLDR now gives ${counted} people; check POPULATION`);
  const people = popFix ? popFix.people : counted;
  facts.population = [popFix ? popFix.fact : `${groupDigits(people)} чел. (${tables.POPULATION_YEAR})`];

  const independence = ctx.independence.get(row.iso3);
  if (!independence || !/^(\d{3,4}|-)$/.test(independence.year)) fail(`${row.iso3}: no year in independence.tsv`);
  facts.independence = [independence.year === '-' ? NEVER_DEPENDENT : `${independence.year} г.`];

  const { root, suffixes } = wc.idd;
  let phone = root;
  if (root === '+1' && suffixes.length === 1) phone = `+1 ${suffixes[0]}`;
  else if (suffixes.length === 1) phone = root + suffixes[0];
  else if (suffixes.length <= 3 && suffixes.every((s) => s.length === 3)) phone = `${root} (${suffixes.join(', ')})`;
  else if (!suffixes.every((s) => s.length === 1) && root !== '+1') fail(`${row.iso3}: telephone code ${root} ${suffixes}`);
  facts.phone = [phone];

  const current = (src.currencyData[wc.cca2] || []).flatMap((o) => Object.entries(o))
    .filter(([, v]) => !v._to && v._tender !== 'false').map(([code]) => code);
  if (!current.length) fail(`${row.iso3}: no currency`);
  facts.currency = listLines(current.map((code) => {
    const name = (tables.CURRENCY_RU[code] || {}).name || (src.ruCurrencies[code] && src.ruCurrencies[code].displayName);
    if (!name) fail(`no Russian name of currency ${code}`);
    return `${name} (${code})`;
  }));

  facts.languages = listLines(officialLanguages(src, wc.cca2, row.iso3), (tables.LANGUAGE_CORRECTIONS[row.iso3] || {}).unnamed);

  const neighbours = (ctx.borders.get(row.iso3) || []).filter((b) => !tables.NOT_A_NEIGHBOUR[b]).map((b) => {
    const w = ctx.wcByIso3.get(b);
    if (!w) fail(`${row.iso3}: neighbour ${b} is not in world-countries`);
    const other = ctx.countries.get(b);
    const text = other ? other.name_ru : src.ruTerritories[`${w.cca2}-alt-short`] || src.ruTerritories[w.cca2];
    if (!text) fail(`${row.iso3}: no Russian name of neighbour ${b}`);
    return { text, weight: w.area };
  }).sort((a, b) => a.text.localeCompare(b.text, 'ru'));
  facts.neighbours = neighbours.length ? listLines(neighbours) : ['сухопутных границ нет'];

  const domains = [...wc.tld];
  for (const d of (tables.CYRILLIC_DOMAINS[row.iso3] || {}).add || []) {
    if (domains.includes(d)) fail(`${row.iso3}: world-countries now lists ${d}; check CYRILLIC_DOMAINS`);
    domains.push(d);
  }
  facts.domain = [domains.filter((t) => cp866.encodable(t)).join(', ')];
  facts.capital = [capital.fact_ru || capital.capital_ru];
  facts.flag = [' '];

  const area = (tables.AREA_KM2[row.iso3] || {}).km2 || wc.area;
  return { iso3: row.iso3, iso2: wc.cca2, name: row.name_ru, area, population: people, facts };
}

function writeFactsFile(file, target, countries) {
  const lines = [target.title, MARKER];
  for (const c of countries) {
    lines.push(c.name);
    for (const slot of SLOTS) {
      const value = c.facts[slot.key];
      lines.push('*', slot.label, String(slot.price), slot.key === 'flag' ? `FL_${c.iso3}` : '<>', ...value);
    }
    lines.push('**');
  }
  for (const line of lines) if (line.length > 80) fail(`line too long: ${line}`);
  const body = Buffer.concat(lines.map((l) => Buffer.concat([cp866.encode(l), Buffer.from('\r\n')])));
  fs.writeFileSync(file, body);
}

function checkCountry(c) {
  let rows = 0;
  for (const slot of SLOTS) {
    const value = c.facts[slot.key];
    if (value.length < 1 || value.length > 2) fail(`${c.iso3} ${slot.key}: ${value.length} lines`);
    for (const line of value) {
      if (line.length > MAX_LINE || !line.length) fail(`${c.iso3} ${slot.key}: bad line ${JSON.stringify(line)}`);
      if (line.startsWith('*')) fail(`${c.iso3} ${slot.key}: line begins with *`);
    }
    rows += value.length;
  }
  if (rows > MAX_ROWS) fail(`${c.iso3}: ${rows} rows`);
}

function main() {
  const [dataDir, pcxconv] = process.argv.slice(2);
  if (!dataDir || !pcxconv) fail('usage: node generate.js DATA_DIR PCXCONV');
  const log = (s) => process.stdout.write(`${s}\n`);
  const src = loadSources();
  const countryRows = readTsv(path.join(COUNTRIES_DIR, 'countries.tsv'));
  const capitals = new Map(readTsv(path.join(COUNTRIES_DIR, 'capitals.tsv')).map((c) => [c.iso3, c]));
  const { subOf } = checkTables(src, countryRows, capitals, log);
  for (const slot of SLOTS)
    if (slot.label.length + 1 + String(slot.price).length > SHOP_LINE) fail(`label ${slot.label} too long`);
  if (SLOTS.length > MAX_SLOTS) fail('too many slots');

  const ctx = {
    subOf,
    wcByIso3: new Map(src.worldCountries.map((c) => [c.cca3, c])),
    countries: new Map(countryRows.map((c) => [c.iso3, c])),
    independence: new Map(readTsv(path.join(COUNTRIES_DIR, 'independence.tsv')).map((r) => [r.iso3, r])),
    borders: readBorders(),
  };
  const tmpDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velta-facts-'));
  const left = [];
  try {
    for (const target of FILES) {
      let countries = countryRows.filter((r) => r.un_region === target.region)
        .map((r) => buildCountry(src, r, capitals.get(r.iso3), ctx));
      // Over the limit: the smallest island states (no land border) go.
      const islands = countries.filter((c) => !ctx.borders.has(c.iso3))
        .sort((a, b) => a.area - b.area);
      const dropped = islands.slice(0, Math.max(0, countries.length - MAX_COUNTRIES));
      countries = countries.filter((c) => !dropped.includes(c));
      for (const d of dropped) left.push(`${target.base}: ${d.name} (${d.iso3}, ${formatArea(d.area)} кв. км)`);

      const ranked = [...countries].sort((a, b) => b.area - a.area);
      for (const c of countries) {
        const rank = ranked.indexOf(c) + 1;
        c.facts.area = [`${formatArea(c.area)} кв. км, ${rank}-е место ${target.where}`];
        checkCountry(c);
      }
      countries.sort((a, b) => a.name.localeCompare(b.name, 'ru'));
      writeFactsFile(path.join(dataDir, `${target.base}.FAK`), target, countries);

      for (const c of countries) {
        const flag = pictures.framedFlagPicture(flagIconsDir(), c.iso2, tmpDir, tables.FLAG_COLOURS[c.iso2]);
        pictures.writePcx(pcxconv, path.join(dataDir, `FL_${c.iso3}.PCX`), flag, 16, tmpDir);
      }
      const byPopulation = [...countries].sort((a, b) => b.population - a.population).map((c) => c.iso2);
      pictures.writePcx(pcxconv, path.join(dataDir, `E${target.base}.PCX`),
        pictures.headingEga(flagIconsDir(), byPopulation, tmpDir, tables.FLAG_COLOURS), 16, tmpDir);
      pictures.writePcx(pcxconv, path.join(dataDir, `C${target.base}.PCX`),
        pictures.headingCga(flagIconsDir(), byPopulation, tmpDir, tables.FLAG_COLOURS), 2, tmpDir);
      log(`${target.base}.FAK: ${countries.length} countries`);
    }
  } finally {
    fs.rmSync(tmpDir, { recursive: true, force: true });
  }
  for (const l of left) log(`left out: ${l}`);
}

function flagIconsDir() {
  return path.dirname(require.resolve('flag-icons/package.json'));
}

main();
