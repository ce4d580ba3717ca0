// The site's server and its build-time compressor, on a small folder made
// here: which copy each Accept-Encoding gets, the caching headers, and that
// the compressed copies are the files' own bytes.
//
//   node --test tests/browser/serve.test.mjs
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { compressSite } from '../../web/compress.mjs';
import { acceptedEncodings, IMMUTABLE, serve } from '../../web/serve.mjs';

const PROGRAM = Buffer.from('function velta() { return "страны мира"; }\n'.repeat(200));
const PICTURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]);

function get(port, path, headers = {}, method = 'GET') {
  return new Promise((done, failed) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', failed);
    req.end();
  });
}

function decoded(response) {
  const encoding = response.headers['content-encoding'];
  if (encoding === 'br') return brotliDecompressSync(response.body);
  if (encoding === 'gzip') return gunzipSync(response.body);
  return response.body;
}

describe('the compressor', () => {
  let dir;
  before(() => {
    dir = mkdtempSync(join(tmpdir(), 'velta-compress-'));
    mkdirSync(join(dir, 'screenshots'));
    writeFileSync(join(dir, 'velta.js'), PROGRAM);
    writeFileSync(join(dir, 'tiny.js'), 'x');
    writeFileSync(join(dir, 'screenshots', 'title.png'), PICTURE);
    writeFileSync(join(dir, 'gone.wasm.br'), 'a copy of a file no longer built');
  });
  after(() => rmSync(dir, { recursive: true, force: true }));

  test('writes copies that decompress to the files, only where they are smaller, and removes stale ones', () => {
    const written = compressSite(dir).map((w) => w.name).sort();
    assert.deepEqual(written, ['velta.js.br', 'velta.js.gz']);
    assert.deepEqual(brotliDecompressSync(readFileSync(join(dir, 'velta.js.br'))), PROGRAM);
    assert.deepEqual(gunzipSync(readFileSync(join(dir, 'velta.js.gz'))), PROGRAM);
    assert.equal(existsSync(join(dir, 'tiny.js.gz')), false, 'a copy larger than its file');
    assert.equal(existsSync(join(dir, 'screenshots', 'title.png.gz')), false, 'a picture');
    assert.equal(existsSync(join(dir, 'gone.wasm.br')), false, 'the copy of a file that is gone');
  });

  test('writes the same bytes again and keeps an unchanged copy as it was', () => {
    const path = join(dir, 'velta.js.gz');
    const first = readFileSync(path);
    utimesSync(path, new Date(1000), new Date(1000));
    compressSite(dir);
    assert.deepEqual(readFileSync(path), first);
    assert.equal(statSync(path).mtimeMs, 1000, 'not written again: its validators stay');
    writeFileSync(join(dir, 'velta.js'), Buffer.concat([PROGRAM, PROGRAM]));
    compressSite(dir);
    assert.deepEqual(gunzipSync(readFileSync(path)), Buffer.concat([PROGRAM, PROGRAM]), 'a changed file gets a new copy');
  });
});

describe('the server', () => {
  let dir, server, port;
  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'velta-serve-'));
    writeFileSync(join(dir, 'index.html'), '<!doctype html><title>VELTA</title>' + ' '.repeat(500));
    writeFileSync(join(dir, 'velta.js'), PROGRAM);
    writeFileSync(join(dir, 'velta.0123abcd.wasm'), PROGRAM);
    writeFileSync(join(dir, 'picture.png'), PICTURE);
    compressSite(dir);
    // A file with only a gzip copy, as another compressor might leave it.
    writeFileSync(join(dir, 'old.js'), PROGRAM);
    writeFileSync(join(dir, 'old.js.gz'), readFileSync(join(dir, 'velta.js.gz')));
    server = await serve(dir, 0);
    port = server.address().port;
  });
  after(async () => {
    await new Promise((done) => server.close(done));
    rmSync(dir, { recursive: true, force: true });
  });

  test('sends the copy the browser accepts, smallest first', async () => {
    const cases = [
      ['velta.js', 'gzip, deflate, br, zstd', 'br'],
      ['velta.js', 'gzip, deflate', 'gzip'],
      ['velta.js', 'br;q=0, gzip', 'gzip'],
      ['velta.js', 'BR ; q=0.5', 'br'],
      ['velta.js', '*', 'br'],
      ['velta.js', 'gzip;q=0, *;q=0', undefined],
      ['velta.js', 'identity', undefined],
      ['velta.js', undefined, undefined],
      ['old.js', 'br, gzip', 'gzip'],
      ['picture.png', 'br, gzip', undefined],
    ];
    for (const [name, accept, encoding] of cases) {
      const res = await get(port, `/${name}`, accept === undefined ? {} : { 'Accept-Encoding': accept });
      const what = `${name} for "${accept}"`;
      assert.equal(res.status, 200, what);
      assert.equal(res.headers['content-encoding'], encoding, what);
      assert.equal(Number(res.headers['content-length']), res.body.length, what);
      assert.deepEqual(decoded(res), readFileSync(join(dir, name)), what);
      assert.equal(res.headers.vary, name === 'picture.png' ? undefined : 'Accept-Encoding', what);
    }
    const page = await get(port, '/', { 'Accept-Encoding': 'gzip' });
    assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(page.headers['content-encoding'], 'gzip');
    assert.equal((await get(port, '/velta.0123abcd.wasm', { 'Accept-Encoding': 'br' })).headers['content-type'],
                 'application/wasm', 'the type of the file, not of its copy');
  });

  test('keeps a hashed name a year, asks about any other each time, and answers 304 to a current copy', async () => {
    assert.equal((await get(port, '/velta.0123abcd.wasm')).headers['cache-control'], IMMUTABLE);
    const fresh = await get(port, '/velta.js', { 'Accept-Encoding': 'br' });
    assert.equal(fresh.headers['cache-control'], 'no-cache');
    const etag = fresh.headers.etag;
    assert.match(etag, /^"[^"]+"$/);
    const again = await get(port, '/velta.js', { 'Accept-Encoding': 'br', 'If-None-Match': etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.equal(again.headers.etag, etag);
    assert.equal(again.headers.vary, 'Accept-Encoding');
    // Another encoding is another copy: its own tag.
    const gz = await get(port, '/velta.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': etag });
    assert.equal(gz.status, 200);
    assert.notEqual(gz.headers.etag, etag);
  });

  test('answers HEAD without a body, and 404 outside the folder or for a missing file', async () => {
    const head = await get(port, '/velta.js', { 'Accept-Encoding': 'br' }, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body.length, 0);
    assert.equal(Number(head.headers['content-length']), readFileSync(join(dir, 'velta.js.br')).length);
    for (const path of ['/../serve.test.mjs', '/%2e%2e/x', '/missing.js', '/velta.js/x', '/%E0%A4%A']) {
      assert.equal((await get(port, path)).status, 404, path);
    }
  });
});

test('Accept-Encoding: q=0 refuses, "*" stands for the rest', () => {
  const accepts = acceptedEncodings('gzip;q=0, *;q=0.1');
  assert.equal(accepts('gzip'), false);
  assert.equal(accepts('br'), true);
  assert.equal(acceptedEncodings('')('br'), false);
});
