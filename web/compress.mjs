// Writes the compressed copies of a built site's files beside them, as a
// server sends them to a browser that asks for them: NAME.br (brotli,
// quality 11) and NAME.gz (gzip, level 9), for every file of a kind that
// compresses, and only where the copy is smaller. Copies whose file is gone
// or no longer compresses are removed, so the folder never holds a copy of
// an older file. The output depends only on the files (no dates, no names
// inside the gzip header), so a build repeats byte for byte.
//
//   node web/compress.mjs SITE_DIR [STAMP]     (STAMP: a file touched when done)
//
// As a module, compressSite(dir) returns what it wrote.
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// The kinds of file worth compressing; pictures are compressed already.
const TEXT = new Set(['.html', '.js', '.mjs', '.css', '.json', '.svg', '.txt', '.md']);
const BINARY = new Set(['.wasm', '.data']);
export const ENCODED_SUFFIXES = ['.br', '.gz'];

export function compressible(name) {
  const ext = extname(name).toLowerCase();
  return TEXT.has(ext) || BINARY.has(ext);
}

export function brotli(bytes, text) {
  return brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_MODE]: text ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

export function gzip(bytes) {
  return gzipSync(bytes, { level: 9 });
}

// Every file below `dir`, by its path relative to it.
function filesBelow(dir, prefix = '') {
  const names = [];
  for (const entry of readdirSync(join(dir, prefix), { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) names.push(...filesBelow(dir, name));
    else if (entry.isFile()) names.push(name);
  }
  return names.sort();
}

// Writes `bytes` to `path` unless it holds them already (so that an
// unchanged copy keeps its date and a server's validators stay the same).
function writeIfChanged(path, bytes) {
  try {
    if (readFileSync(path).equals(bytes)) return;
  } catch {
    // not there yet
  }
  writeFileSync(path, bytes);
}

export function compressSite(dir) {
  const written = [];
  const all = filesBelow(dir);
  const originals = new Set(all.filter((n) => !ENCODED_SUFFIXES.some((s) => n.endsWith(s))));
  for (const name of all) {
    const suffix = ENCODED_SUFFIXES.find((s) => name.endsWith(s));
    if (!suffix) continue;
    const original = name.slice(0, -suffix.length);
    if (!originals.has(original) || !compressible(original)) rmSync(join(dir, name));
  }
  for (const name of originals) {
    if (!compressible(name)) continue;
    const path = join(dir, name);
    const bytes = readFileSync(path);
    const text = TEXT.has(extname(name).toLowerCase());
    for (const [suffix, packed] of [['.br', brotli(bytes, text)], ['.gz', gzip(bytes)]]) {
      if (packed.length < bytes.length) {
        writeIfChanged(path + suffix, packed);
        written.push({ name: name + suffix, raw: bytes.length, size: packed.length });
      } else {
        rmSync(path + suffix, { force: true });
      }
    }
  }
  return written;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, stamp] = process.argv.slice(2);
  if (!dir || !statSync(dir, { throwIfNoEntry: false })?.isDirectory()) {
    console.error('usage: node web/compress.mjs SITE_DIR [STAMP]');
    process.exit(2);
  }
  const written = compressSite(dir);
  const total = (suffix) => written.filter((w) => w.name.endsWith(suffix)).reduce((s, w) => s + w.size, 0);
  console.log(`compress: ${written.length} copies in ${dir} (brotli ${(total('.br') / 1024).toFixed(1)} KiB, ` +
              `gzip ${(total('.gz') / 1024).toFixed(1)} KiB)`);
  if (stamp) writeFileSync(stamp, '');
}
