// Serves a folder of static files on the loopback address, for trying the
// site (./play --web) and for the browser tests. No dependencies.
//
//   node web/serve.mjs SITE_DIR [--port=N]     (default 8080; 0 picks a free port)
//
// Prints "serving http://127.0.0.1:PORT/" once it listens. As a module,
// serve(dir, port) resolves to the running server.
//
// It sends what the build compressed (web/compress.mjs): NAME.br to a
// browser that accepts brotli, else NAME.gz to one that accepts gzip, else
// NAME itself, with Content-Encoding and Vary: Accept-Encoding. A name that
// carries a content hash (velta.0123abcd.wasm) never changes its bytes and
// may be kept a year without asking; any other name is asked about each
// time (no-cache), its ETag answering 304 when the browser's copy is
// current.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.gz': 'application/gzip',
  '.br': 'application/octet-stream',
};

// The encodings the server has copies for, the smallest first.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

// A year, for what never changes under its name.
export const IMMUTABLE = 'public, max-age=31536000, immutable';

// True for a name carrying a content hash: NAME.HASH.EXT with 8 or more
// hexadecimal digits.
export function hashedName(path) {
  return /\.[0-9a-f]{8,}\.[a-z0-9]+$/i.test(path);
}

// The encodings an Accept-Encoding header allows, by name: "*" stands for
// any not named; q=0 refuses.
export function acceptedEncodings(header) {
  const named = new Map();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.toLowerCase().split(';');
    const coding = name.trim();
    if (!coding) continue;
    let q = 1;
    for (const p of params) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
      if (m) q = Number(m[1]);
    }
    named.set(coding, q);
  }
  const star = named.get('*');
  return (name) => (named.has(name) ? named.get(name) > 0 : star !== undefined && star > 0);
}

async function fileStat(path) {
  try {
    const s = await stat(path);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

export function serve(dir, port = 8080) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const accepts = acceptedEncodings(req.headers['accept-encoding']);
      let sent = file, encoding = null, info = null, varies = false;
      for (const e of ENCODINGS) {
        const copy = await fileStat(file + e.suffix);
        if (!copy) continue;
        varies = true;
        if (!encoding && accepts(e.name)) {
          sent = file + e.suffix;
          encoding = e.name;
          info = copy;
        }
      }
      info ??= await stat(file);
      if (!info.isFile()) throw Object.assign(new Error('not a file'), { code: 'ENOENT' });
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
      const headers = {
        'Cache-Control': hashedName(file) ? IMMUTABLE : 'no-cache',
        ETag: etag,
      };
      if (varies) headers.Vary = 'Accept-Encoding';
      const known = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (known.includes(etag) || known.includes('*')) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      const body = req.method === 'HEAD' ? null : await readFile(sent);
      res.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        ...(encoding ? { 'Content-Encoding': encoding } : {}),
        'Content-Length': info.size,
      });
      res.end(body ?? undefined);
    } catch (e) {
      const missing = e.code === 'ENOENT' || e.code === 'ENOTDIR' || e instanceof URIError;
      res.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(missing ? 'not found\n' : 'server error\n');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const dir = process.argv[2];
  const portArg = process.argv.find((a) => a.startsWith('--port='));
  const port = portArg ? Number(portArg.slice('--port='.length)) : 8080;
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node web/serve.mjs SITE_DIR [--port=N]');
    process.exit(2);
  }
  try {
    const server = await serve(dir, port);
    console.log(`serving http://127.0.0.1:${server.address().port}/`);
  } catch (e) {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  }
}
