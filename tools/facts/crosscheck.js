'use strict';
// Compares the shipped facts files with sources that the generator does not
// use, column by column, and fails on every difference that is not listed,
// with its reason, in lib/accepted.js (and on every listed difference that
// has gone, so that the list stays true).
//   node crosscheck.js DATA_DIR
// Exit status 0: no unexplained difference; 1: differences (printed);
// 77: the npm packages are not installed (run generate.sh once).

const fs = require('fs');
const path = require('path');

const cp866 = require('./lib/cp866');
const tables = require('./lib/tables');
const accepted = require('./lib/accepted');

const COUNTRIES_TSV = path.join(__dirname, '..', 'countries', 'countries.tsv');
const CAPITALS_TSV = path.join(__dirname, '..', 'countries', 'capitals.tsv');

function requireOrSkip(name) {
  try {
    return require(name);
  } catch (e) {
    process.stdout.write(`crosscheck: ${name} is not installed; run tools/facts/generate.sh once\n`);
    process.exit(77);
  }
}

// The facts files in DATA_DIR: iso3 → { file, name, facts: label → lines }.
function readShipped(dataDir) {
  const byName = new Map(fs.readFileSync(COUNTRIES_TSV, 'utf8').trim().split('\n').slice(1)
    .map((l) => l.split('\t')).map((c) => [c[3], c[0]]));
  const out = new Map();
  for (const base of ['AFRIKA', 'AMERIKA', 'ASIEN', 'EUROPA']) {
    const lines = cp866.decode(fs.readFileSync(path.join(dataDir, `${base}.FAK`))).split('\r\n');
    if (lines.pop() !== '') throw new Error(`${base}.FAK does not end with CR LF`);
    let i = 2;
    while (i < lines.length) {
      const name = lines[i++];
      const facts = {};
      while (lines[i] !== '**') {
        if (lines[i] !== '*') throw new Error(`${base}.FAK: "*" expected at line ${i + 1}`);
        const label = lines[i + 1];
        const value = [lines[i + 4]];
        i += 5;
        if (!lines[i].startsWith('*')) value.push(lines[i++]);
        facts[label] = value;
      }
      i++;
      if (!byName.has(name)) throw new Error(`${base}.FAK: ${name} is not in countries.tsv`);
      out.set(byName.get(name), { file: base, name, facts });
    }
  }
  return out;
}

// A list fact as its items and the number that "и ещё N" leaves out.
function listItems(lines) {
  let text = lines.join(' ');
  let hidden = 0;
  const more = text.match(/ и ещё (\d+)$/);
  if (more) {
    hidden = Number(more[1]);
    text = text.slice(0, more.index);
  }
  return { items: text.split(', '), hidden };
}

// Differences of one country in one column: what the file shows beyond the
// reference (extra) and what it lacks (missing).
function setDifference(shown, reference) {
  return {
    extra: shown.filter((x) => !reference.includes(x)).sort(),
    missing: reference.filter((x) => !shown.includes(x)).sort(),
  };
}

function sameList(a, b) {
  return JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());
}

// Reports the differences of a column that its accepted list does not
// explain, and accepted entries that no longer match.
function compareColumn(column, shipped, found, problems, withinRule = 0, note = '') {
  const table = accepted[column] || {};
  let explained = 0;
  for (const [iso3, diff] of found) {
    const entry = table[iso3];
    const name = shipped.get(iso3).name;
    if (!entry) {
      problems.push(`${column} ${iso3} ${name}: ${describe(diff)}; not in the accepted differences`);
      continue;
    }
    const same = diff.value !== undefined
      ? entry.shipped === diff.value && entry.reference === diff.reference
      : sameList(entry.extra || [], diff.extra) && sameList(entry.missing || [], diff.missing);
    if (!same) problems.push(`${column} ${iso3} ${name}: ${describe(diff)}; the accepted difference says otherwise`);
    if (!entry.reason) problems.push(`${column} ${iso3}: accepted difference without a reason`);
    if (same && entry.reason) explained++;
  }
  for (const iso3 of Object.keys(table))
    if (!found.has(iso3) && shipped.has(iso3)) problems.push(`${column} ${iso3}: accepted difference no longer found`);
  const agree = shipped.size - found.size - withinRule;
  process.stdout.write(`${column}: ${agree} of ${shipped.size} agree (${(100 * agree / shipped.size).toFixed(1)} %)${note}, `
    + `${explained} accepted differences, ${found.size - explained} unexplained\n`);
}

// country-json's entry of a country in one of its files. Its files write
// some names differently ("The Democratic Republic of Congo" and "… of the
// Congo"), so names are compared without case, articles and punctuation.
function countryJson(file, iso3, wcByIso3) {
  const entries = requireOrSkip(`country-json/src/${file}`);
  const names = requireOrSkip('country-json/src/country-by-abbreviation.json');
  const plain = (n) => n.toLowerCase().replace(/\bthe\b/g, '').replace(/[^a-z]/g, '');
  const wc = wcByIso3.get(iso3);
  const wanted = [tables.COUNTRY_JSON_NAME[iso3], ...names.filter((a) => a.abbreviation === wc.cca2).map((a) => a.country),
    wc.name.common, wc.name.official].filter(Boolean).map(plain);
  for (const name of wanted) {
    const entry = entries.find((e) => plain(e.country) === name);
    if (entry) return entry;
  }
  return undefined;
}

function describe(diff) {
  if (diff.value !== undefined) return `file ${JSON.stringify(diff.value)}, reference ${JSON.stringify(diff.reference)}`;
  return `extra ${JSON.stringify(diff.extra)}, missing ${JSON.stringify(diff.missing)}`;
}

// Languages: against world-countries' list of a country's languages.
function checkLanguages(shipped, wcByIso3, problems) {
  const aliases = requireOrSkip('cldr-core/supplemental/aliases.json').supplemental.metadata.alias.languageAlias;
  const ruLanguages = requireOrSkip('cldr-localenames-full/main/ru/languages.json').main.ru.localeDisplayNames.languages;
  const russian = (iso3, code3, english) => {
    const alias = aliases[code3];
    const code = alias && /^[a-z]{2,3}(-[A-Z]{2})?$/.test(alias._replacement) ? alias._replacement.split('-')[0] : code3;
    return (tables.LANGUAGE_RU_IN[iso3] || {})[code] || tables.LANGUAGE_RU[code] || ruLanguages[code] || english;
  };
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const { items } = listItems(c.facts['Языки']);
    const reference = [...new Set(Object.entries(wcByIso3.get(iso3).languages).map(([k, v]) => russian(iso3, k, v)))];
    const diff = setDifference(items, reference);
    if (diff.extra.length || diff.missing.length) found.set(iso3, diff);
  }
  compareColumn('Языки', shipped, found, problems);
}

// Neighbours: against world-countries' land borders.
function checkNeighbours(shipped, wcByIso3, problems) {
  const ruTerritories = requireOrSkip('cldr-localenames-full/main/ru/territories.json').main.ru.localeDisplayNames.territories;
  const names = new Map(fs.readFileSync(COUNTRIES_TSV, 'utf8').trim().split('\n').slice(1)
    .map((l) => l.split('\t')).map((c) => [c[0], c[3]]));
  const russian = (iso3) => {
    if (names.has(iso3)) return names.get(iso3);
    const w = wcByIso3.get(iso3);
    return ruTerritories[`${w.cca2}-alt-short`] || ruTerritories[w.cca2];
  };
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const lines = c.facts['Соседи'];
    const { items } = lines[0] === 'сухопутных границ нет' ? { items: [] } : listItems(lines);
    const diff = setDifference(items, wcByIso3.get(iso3).borders.map(russian));
    if (diff.extra.length || diff.missing.length) found.set(iso3, diff);
  }
  compareColumn('Соседи', shipped, found, problems);
}

// Independence: against country-json's years of independence.
function checkIndependence(shipped, wcByIso3, problems) {
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const entry = countryJson('country-by-independence-date.json', iso3, wcByIso3);
    const year = entry && entry.independence;
    const reference = year === undefined || year === null ? 'нет' : year < 0 ? `${-year} г. до н. э.` : `${year} г.`;
    const value = c.facts['Независимость'].join(' ');
    if (value !== reference) found.set(iso3, { value, reference });
  }
  compareColumn('Независимость', shipped, found, problems);
}

// Capitals: against world-countries' capitals (English), through the
// English names of tools/countries/capitals.tsv.
function checkCapitals(shipped, wcByIso3, problems) {
  const capitals = new Map(fs.readFileSync(CAPITALS_TSV, 'utf8').trim().split('\n').slice(1)
    .map((l) => l.split('\t')).map((c) => [c[0], { en: c[1], ru: c[2], fact: c[3] || c[2] }]));
  const plain = (name) => name.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const value = c.facts['Столица'].join(' ');
    const row = capitals.get(iso3);
    const reference = wcByIso3.get(iso3).capital.join(', ');
    if (!row || row.fact !== value) {
      problems.push(`Столица ${iso3}: ${value} is not the capital of capitals.tsv`);
      continue;
    }
    if (!wcByIso3.get(iso3).capital.map(plain).includes(plain(row.en))) found.set(iso3, { value: row.en, reference });
  }
  compareColumn('Столица', shipped, found, problems);
}

// Calling codes: against country-json's calling codes.
function checkCallingCodes(shipped, wcByIso3, problems) {
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const entry = countryJson('country-by-calling-code.json', iso3, wcByIso3);
    const reference = entry ? String(entry.calling_code) : 'нет';
    const value = c.facts['Телефонный код'].join(' ');
    const digits = value.replace(/^\+/, '').replace(/ \(.*\)$/, '').replace(' ', '');
    if (digits !== reference) found.set(iso3, { value, reference });
  }
  compareColumn('Телефонный код', shipped, found, problems);
}

// A population fact as a number of people: "42 228 429 чел. (2018)" or
// "около 3,5 млн чел. (…)".
function people(value) {
  const m = value.match(/^(?:около )?(\d[\d ]*(?:,\d+)?) (млн )?чел\./);
  if (!m) return NaN;
  const n = Number(m[1].replace(/ /g, '').replace(',', '.'));
  return m[2] ? n * 1e6 : n;
}

// Populations: against the World Bank's figures of 2018 that country-json
// gives (the facts take CLDR's of 2025). A figure within 10 % agrees; one
// higher by no more than growth since the reference's year explains (3.8 %
// a year, about the fastest of any country) counts as growth; every other
// difference must be listed.
const POPULATION_TOLERANCE = 0.10;
const FASTEST_GROWTH = 0.038;
const REFERENCE_YEAR = 2018;

function checkPopulation(shipped, wcByIso3, problems) {
  const found = new Map();
  let grown = 0;
  for (const [iso3, c] of shipped) {
    const value = c.facts['Население'].join(' ');
    const shown = people(value);
    const entry = countryJson('country-by-population.json', iso3, wcByIso3);
    const reference = entry && entry.population;
    if (!(shown > 0)) {
      problems.push(`Население ${iso3}: ${JSON.stringify(value)} is no number of people`);
      continue;
    }
    const year = Number((value.match(/\((\d{4})/) || [])[1]);
    const ratio = shown / reference;
    if (Math.abs(ratio - 1) <= POPULATION_TOLERANCE) continue;
    if (ratio > 1 && ratio <= (1 + FASTEST_GROWTH) ** (year - REFERENCE_YEAR)) { grown++; continue; }
    found.set(iso3, { value, reference: String(reference) });
  }
  compareColumn('Население', shipped, found, problems, grown,
    `, ${grown} more within growth since ${REFERENCE_YEAR}`);
}

// Areas: against country-json's surface areas; within 3 % agrees.
const AREA_TOLERANCE = 0.03;

function checkArea(shipped, wcByIso3, problems) {
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const value = c.facts['Площадь'].join(' ');
    const m = value.match(/^(\d[\d ]*(?:,\d+)?) кв\. км/);
    if (!m) {
      problems.push(`Площадь ${iso3}: ${JSON.stringify(value)} is no area`);
      continue;
    }
    const shown = Number(m[1].replace(/ /g, '').replace(',', '.'));
    const entry = countryJson('country-by-surface-area.json', iso3, wcByIso3);
    const reference = entry && entry.area;
    if (!(Math.abs(shown / reference - 1) <= AREA_TOLERANCE))
      found.set(iso3, { value: m[1], reference: reference ? String(reference) : 'нет' });
  }
  compareColumn('Площадь', shipped, found, problems);
}

// Domains: the Latin country code domains against country-json's one,
// which a fact of several domains (.ru, .su, .рф) must include.
function checkDomains(shipped, wcByIso3, problems) {
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const value = c.facts['Интернет-домен'].join(' ');
    const latin = value.split(', ').filter((d) => /^\.[a-z]{2}$/.test(d));
    const entry = countryJson('country-by-domain-tld.json', iso3, wcByIso3);
    const reference = entry && entry.tld ? entry.tld : 'нет';
    if (!latin.includes(reference)) found.set(iso3, { value, reference });
  }
  compareColumn('Интернет-домен', shipped, found, problems);
}

// Currencies: the ISO 4217 codes of the fact against country-json's one
// code, which a fact of several currencies must include.
function checkCurrencies(shipped, wcByIso3, problems) {
  const found = new Map();
  for (const [iso3, c] of shipped) {
    const value = c.facts['Валюта'].join(' ');
    const codes = [...value.matchAll(/\(([A-Z]{3})\)/g)].map((m) => m[1]);
    const entry = countryJson('country-by-currency-code.json', iso3, wcByIso3);
    const reference = entry && entry.currency_code ? entry.currency_code : 'нет';
    if (!codes.includes(reference)) found.set(iso3, { value: codes.join(', '), reference });
  }
  compareColumn('Валюта', shipped, found, problems);
}

function main() {
  const dataDir = process.argv[2];
  if (!dataDir) throw new Error('usage: node crosscheck.js DATA_DIR');
  const wcByIso3 = new Map(requireOrSkip('world-countries').map((c) => [c.cca3, c]));
  const shipped = readShipped(dataDir);
  const problems = [];
  checkLanguages(shipped, wcByIso3, problems);
  checkNeighbours(shipped, wcByIso3, problems);
  checkIndependence(shipped, wcByIso3, problems);
  checkCapitals(shipped, wcByIso3, problems);
  checkCallingCodes(shipped, wcByIso3, problems);
  checkPopulation(shipped, wcByIso3, problems);
  checkArea(shipped, wcByIso3, problems);
  checkDomains(shipped, wcByIso3, problems);
  checkCurrencies(shipped, wcByIso3, problems);
  for (const p of problems) process.stdout.write(`${p}\n`);
  process.stdout.write(`crosscheck: ${shipped.size} countries, ${problems.length} unexplained differences\n`);
  process.exit(problems.length ? 1 : 0);
}

main();
