'use strict';
// Checks the independence fact of every country in the four facts files
// against tools/countries/independence.tsv: the fact is the table's year
// ("1960 г.") or, for "-", "никогда не была зависимой"; every shipped country
// has one row there, with a year and the event that the year marks.
//   node independencecheck.js DATA_DIR
// Exit status 0: every fact is the table's; 1: differences (printed).

const fs = require('fs');
const path = require('path');

const cp866 = require('./lib/cp866');

const COUNTRIES_DIR = path.join(__dirname, '..', 'countries');
const LABEL = 'Независимость';
const NEVER_DEPENDENT = 'никогда не была зависимой';

function readTsv(file) {
  const [header, ...rows] = fs.readFileSync(file, 'utf8').replace(/\r/g, '').trim().split('\n');
  const keys = header.split('\t');
  return rows.map((line, i) => {
    const cells = line.split('\t');
    return { line: i + 2, cells, ...Object.fromEntries(keys.map((k, j) => [k, cells[j]])) };
  });
}

// The independence fact of every country in the facts files: [{ file, name, value }].
function shippedFacts(dataDir) {
  const out = [];
  for (const base of ['AFRIKA', 'AMERIKA', 'ASIEN', 'EUROPA']) {
    const lines = cp866.decode(fs.readFileSync(path.join(dataDir, `${base}.FAK`))).split('\r\n');
    let name = null;
    for (let i = 2; i < lines.length; i++) {
      if (i === 2 || lines[i - 1] === '**') name = lines[i];
      else if (lines[i] === '*' && lines[i + 1] === LABEL) out.push({ file: base, name, value: lines[i + 4] });
    }
  }
  return out;
}

function main() {
  const dataDir = process.argv[2];
  if (!dataDir) throw new Error('usage: node independencecheck.js DATA_DIR');
  const iso3OfName = new Map(readTsv(path.join(COUNTRIES_DIR, 'countries.tsv')).map((c) => [c.name_ru, c.iso3]));
  const members = new Set(iso3OfName.values());
  const problems = [];
  const table = new Map();
  for (const row of readTsv(path.join(COUNTRIES_DIR, 'independence.tsv'))) {
    const where = `independence.tsv line ${row.line}`;
    if (row.cells.length !== 3) problems.push(`${where}: ${row.cells.length} cells, not 3 (iso3, year, event)`);
    else if (!members.has(row.iso3)) problems.push(`${where}: ${row.iso3} is not in countries.tsv`);
    else if (table.has(row.iso3)) problems.push(`${where}: ${row.iso3} a second time`);
    else if (!/^(\d{3,4}|-)$/.test(row.year)) problems.push(`${where}: ${row.iso3} has no year: ${JSON.stringify(row.year)}`);
    else if (!row.event.trim()) problems.push(`${where}: ${row.iso3} has no event`);
    else table.set(row.iso3, row);
  }
  const facts = shippedFacts(dataDir);
  for (const { file, name, value } of facts) {
    const iso3 = iso3OfName.get(name);
    const row = iso3 && table.get(iso3);
    if (!row) {
      problems.push(`${file}.FAK ${name}: no row in independence.tsv`);
      continue;
    }
    const wanted = row.year === '-' ? NEVER_DEPENDENT : `${row.year} г.`;
    if (value !== wanted) problems.push(`${file}.FAK ${name} (${iso3}): ${JSON.stringify(value)}, the table says ${JSON.stringify(wanted)} (${row.event})`);
  }
  for (const p of problems) process.stdout.write(`${p}\n`);
  process.stdout.write(`independencecheck: ${facts.length} countries, ${problems.length} differences\n`);
  process.exit(problems.length ? 1 : 0);
}

main();
