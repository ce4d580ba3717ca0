// Packs the shipped data for the site: every file of the data folder but
// its README, one after another in name order, into shipped-data.data, and
// their names and sizes into shipped-data.js, which the page reads before
// the program (page.js lays the files into the program's /data). Both
// programs take the one package. The output depends only on the files, so
// a build repeats byte for byte.
//
//   node web/pack-data.mjs DATA_DIR SITE_DIR
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [dataDir, siteDir] = process.argv.slice(2);
if (!dataDir || !siteDir) {
  console.error('usage: node web/pack-data.mjs DATA_DIR SITE_DIR');
  process.exit(2);
}

// Names compared by their code units, whatever the locale.
const names = readdirSync(dataDir).filter((name) => name !== 'README.md').sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
const files = [];
const parts = [];
for (const name of names) {
  const path = join(dataDir, name);
  if (!statSync(path).isFile()) {
    console.error(`pack-data: ${path} is not a file; drive C: of the site holds files only`);
    process.exit(1);
  }
  const bytes = readFileSync(path);
  parts.push(bytes);
  files.push([name, bytes.length]);
}
writeFileSync(join(siteDir, 'shipped-data.data'), Buffer.concat(parts));
writeFileSync(join(siteDir, 'shipped-data.js'),
              '// Written by the build (web/pack-data.mjs): the files of shipped-data.data,\n' +
              '// one after another, each [name, size in bytes].\n' +
              `window.veltaShippedFiles = ${JSON.stringify(files)};\n`);
