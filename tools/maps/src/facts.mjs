// The shipped facts files (data/*.FAK, code page 866) as the tasks need
// them: for every country its facts by label, and the values that capitals
// and topics are drawn from.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

// Countries of one facts file: [{ name, facts: Map(label → [line1, line2?]) }].
export function ParseFacts(bytes) {
  const lines = new TextDecoder('ibm866').decode(bytes).split('\r\n');
  if (lines.at(-1) === '') lines.pop();
  const countries = [];
  let i = 2;
  while (i < lines.length) {
    const country = { name: lines[i++], facts: new Map() };
    while (i < lines.length && lines[i] === '*') {
      const label = lines[i + 1];
      const value = [lines[i + 4]];
      i += 5;
      if (i < lines.length && !lines[i].startsWith('*')) value.push(lines[i++]);
      country.facts.set(label, value);
    }
    if (lines[i] === '**') ++i;
    countries.push(country);
  }
  return countries;
}

// The capital as the «Столица» fact writes it, without its bracketed note.
export function CapitalName(fact) {
  return fact.replace(/\s*\(.*\)\s*$/, '');
}

// Area in km² from the «Площадь» fact ("83 871 кв. км, 20-е место в Европе").
export function AreaKm2(fact) {
  const m = /^([\d\s\u00a0]+(,\d+)?) кв\. км/.exec(fact);
  if (!m) throw new Error(`no area in ${JSON.stringify(fact)}`);
  return Number(m[1].replace(/[\s\u00a0]/g, '').replace(',', '.'));
}

// The neighbours of the «Соседи» fact: the names listed, how many more
// ("и ещё N") it leaves out, and whether it says there are none.
export function Neighbours(value) {
  const text = value.join(' ').trim();
  if (text === 'сухопутных границ нет') return { names: [], more: 0, none: true };
  let more = 0;
  const list = text.replace(/,?\s*и ещё (\d+)$/, (_, n) => {
    more = Number(n);
    return '';
  });
  return { names: list.split(',').map((s) => s.trim()).filter(Boolean), more, none: false };
}

// Every country of the facts files in `dir`, by name.
export function ReadFactsDir(dir) {
  const byName = new Map();
  for (const file of readdirSync(dir).filter((f) => f.endsWith('.FAK')).sort())
    for (const c of ParseFacts(readFileSync(join(dir, file)))) {
      const get = (label) => {
        const v = c.facts.get(label);
        if (!v) throw new Error(`${file}: ${c.name} has no fact ${label}`);
        return v;
      };
      byName.set(c.name, {
        name: c.name,
        capital: CapitalName(get('Столица')[0]),
        coast: get('Выход к морю')[0] === 'есть',
        area: AreaKm2(get('Площадь')[0]),
        neighbours: Neighbours(get('Соседи')),
      });
    }
  return byName;
}
