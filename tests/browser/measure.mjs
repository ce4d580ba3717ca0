// The site's figures, printed, each with its ratio to its goal: what one
// load of the game costs over the wire, the time from loading the page to
// the title's text in headless chromium (nothing cached), where that time
// goes, and the CPU the tab uses while the game waits for a key.
//
//   node tests/browser/measure.mjs --site=DIR [--runs=N] [--idle-seconds=S]
//
// Bytes over the wire are the responses' encoded body sizes as the browser
// received them (the server compresses what it can); a load that fetches
// any of the editor's files is reported and makes the exit status 1.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { openBrowser, Run } from './harness.mjs';

const WIRE_GOAL_KIB = 450;
const TITLE_GOAL_MS = 100;
const TITLE = 'Познавательная игpа о стpанах миpа';

function option(name, fallback) {
  const arg = process.argv.find((a) => a.startsWith(`--${name}=`));
  return arg ? arg.slice(name.length + 3) : fallback;
}

const siteDir = option('site');
if (!siteDir) {
  console.error('usage: node tests/browser/measure.mjs --site=DIR [--runs=N] [--idle-seconds=S]');
  process.exit(2);
}
const runs = Number(option('runs', '7'));
const idleSeconds = Number(option('idle-seconds', '10'));
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ratio = (value, goal) => `${(value / goal).toFixed(2)} of the goal (${goal})`;

// Size: every file the site serves, raw and as the two encodings would send
// it (the built .gz and .br beside it when there are, else compressed here).
function encoded(path, bytes, suffix, compress) {
  try {
    return statSync(path + suffix).size;
  } catch {
    return compress(bytes).length;
  }
}
console.log('file                        raw     gzip -9   brotli 11');
for (const name of readdirSync(siteDir).sort()) {
  const path = join(siteDir, name);
  if (!statSync(path).isFile() || /\.(gz|br)$/.test(name)) continue;
  const bytes = readFileSync(path);
  const gz = encoded(path, bytes, '.gz', (b) => gzipSync(b, { level: 9 }));
  const br = encoded(path, bytes, '.br', (b) => brotliCompressSync(b, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length },
  }));
  console.log(`${name.padEnd(24)} ${kib(bytes.length).padStart(11)} ${kib(gz).padStart(11)} ${kib(br).padStart(11)}`);
}

// The server in a process of its own, as a school's is: the browser's
// driver in this one does not delay its answers.
const server = spawn(process.execPath, [fileURLToPath(new URL('../../web/serve.mjs', import.meta.url)), siteDir,
                                        '--port=0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((done, failed) => {
  let out = '';
  server.stdout.on('data', (chunk) => {
    out += chunk;
    const m = /serving (\S+)/.exec(out);
    if (m) done(m[1]);
  });
  server.once('exit', (code) => failed(new Error(`the server stopped (${code})`)));
});
const site = await openBrowser(url);

// In the page, before its own scripts: the moment the title's text reaches
// the console (the trace), on the page's clock, whose zero is the start of
// the navigation; and when the program's WebAssembly was compiled.
function timelineProbe(title) {
  window.veltaTimes = {};
  const log = console.log;
  console.log = function (...line) {
    if (window.veltaTimes.title === undefined && String(line[0]).includes(title)) {
      window.veltaTimes.title = performance.now();
    }
    return log.apply(this, line);
  };
  window.veltaTimes.presents = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.veltaTimes.presents.push(performance.now());
    return put.apply(this, args);
  };
  for (const name of ['instantiateStreaming', 'instantiate']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      window.veltaTimes.compileStart ??= performance.now();
      return original.apply(this, args).then((result) => {
        window.veltaTimes.compiled ??= performance.now();
        return result;
      });
    };
  }
}

// Load → title, each load in a new context (nothing cached), after one
// load that is not counted: the server's and the browser's own start.
const loads = [];
let editorFetched = false;
for (let i = -1; i < runs; i++) {
  const context = await site.browser.newContext({ viewport: { width: 1000, height: 800 } });
  await context.addInitScript(timelineProbe, TITLE);
  const responses = [];
  context.on('requestfinished', (request) => responses.push(request.sizes().then((sizes) => ({
    name: new URL(request.url()).pathname.slice(1) || '/',
    bytes: sizes.responseBodySize,
    encoding: null,
    request,
  }))));
  const started = Date.now();
  const run = await Run.start(site, { context, name: 'measure' });
  await run.expectText(TITLE, 30000);
  const wall = Date.now() - started;
  const page = await run.page.evaluate(() => ({
    times: window.veltaTimes,
    resources: performance.getEntriesByType('resource').map((r) => ({
      name: new URL(r.name).pathname.slice(1), start: r.startTime, end: r.responseEnd,
    })),
    // The page's own marks (page.js): the program's runtime ready to start.
    marks: performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)}`).join(', '),
    domContentLoaded: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
  }));
  const got = await Promise.all(responses);
  for (const r of got) r.encoding = (await r.request.response())?.headers()['content-encoding'] ?? 'identity';
  if (i >= 0) loads.push({ wall, page, got });
  if (got.some((r) => r.name.startsWith('veltaed'))) editorFetched = true;
  await context.close();
}

// What one load fetched (the first), with its encodings.
const first = loads[0];
console.log('\none load of the game over the wire (encoded bodies):');
for (const r of first.got) console.log(`  ${r.name.padEnd(26)} ${kib(r.bytes).padStart(11)}  ${r.encoding}`);
const wireBytes = loads.map((l) => l.got.reduce((sum, r) => sum + r.bytes, 0));
const wire = median(wireBytes) / 1024;
console.log(`over the wire: median ${wire.toFixed(1)} KiB over ${runs} loads: ${ratio(wire, WIRE_GOAL_KIB)} KiB`);
if (editorFetched) console.log("the game's load fetched the editor's files: it must not");

// Where the time goes, by the page's clock (ms from the navigation's start).
const titleTimes = loads.map((l) => l.page.times.title);
console.log('\nthe timeline of each load, ms from the navigation: (resource: start–end)');
for (const l of loads) {
  const t = l.page.times;
  const fetched = l.page.resources.map((r) => `${r.name} ${r.start.toFixed(0)}–${r.end.toFixed(0)}`).join(', ');
  const parts = [`DOM ready ${l.page.domContentLoaded.toFixed(0)}`, fetched,
                 `WebAssembly instantiated ${t.compileStart?.toFixed(0)}–${t.compiled?.toFixed(0)}`, l.page.marks,
                 `title's text ${t.title?.toFixed(0)}`, `first frame ${t.presents[0]?.toFixed(0)}`];
  console.log(`  ${parts.filter((p) => p).join('; ')}`);
}
const spread = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return `median ${median(s).toFixed(0)} ms, min ${s[0].toFixed(0)} ms, max ${s[s.length - 1].toFixed(0)} ms ` +
         `over ${s.length} loads`;
};
console.log(`load to title's text (the page's clock): ${spread(titleTimes)}: ${ratio(median(titleTimes), TITLE_GOAL_MS)} ms`);
console.log(`load to title's text (the driver's clock, a new tab included): ${spread(loads.map((l) => l.wall))}`);

// The same loads as a pupil makes them, without the trace (whose check of
// the folders it may not write into costs the program's start): from the
// navigation to the first frame in the canvas, which is the title screen
// (the program shows its frame only when it waits, and it first waits
// there, as the traced loads show).
const shown = [];
for (let i = -1; i < runs; i++) {
  const context = await site.browser.newContext({ viewport: { width: 1000, height: 800 } });
  await context.addInitScript(timelineProbe, TITLE);
  const page = await context.newPage();
  await page.goto(`${site.url}?program=velta`);
  await page.waitForFunction(() => window.veltaTimes.presents.length > 0, null, { timeout: 30000 });
  const at = await page.evaluate(() => window.veltaTimes.presents[0]);
  if (i >= 0) shown.push(at);
  await context.close();
}
console.log(`load to the title screen shown, no trace (the page's clock): ${spread(shown)}: ` +
            `${ratio(median(shown), TITLE_GOAL_MS)} ms`);

// Idle: the renderer's CPU time and the page's main-thread busy time over
// a while of waiting, for the main menu waiting for a key and, as the
// browser's own floor, for the choice page with no program.
if (idleSeconds > 0) {
  const browserCdp = await site.browser.newBrowserCDPSession();
  async function idle(run, what) {
    await run.page.waitForTimeout(1000);
    const pageCdp = await run.context.newCDPSession(run.page);
    await pageCdp.send('Performance.enable');
    const rendererCpu = async () => {
      const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
      return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
    };
    const taskSeconds = async () => {
      const { metrics } = await pageCdp.send('Performance.getMetrics');
      return metrics.find((m) => m.name === 'TaskDuration').value;
    };
    const cpu0 = await rendererCpu(), task0 = await taskSeconds(), wall0 = Date.now();
    await new Promise((done) => setTimeout(done, idleSeconds * 1000));
    const cpu1 = await rendererCpu(), task1 = await taskSeconds(), wall = (Date.now() - wall0) / 1000;
    console.log(`${what}, over ${wall.toFixed(1)} s: renderer CPU ${(100 * (cpu1 - cpu0) / wall).toFixed(2)} %, ` +
                `the page's main thread busy ${(100 * (task1 - task0) / wall).toFixed(3)} %`);
    await run.close();
  }
  console.log('');
  const game = await Run.start(site, { name: 'measure' });
  await game.expectText('Познавательная');
  await game.press('Enter');
  await game.expectText(' Игpа с данными ');
  await idle(game, 'the main menu waiting for a key');
  await idle(await Run.start(site, { program: null, name: 'measure' }), 'the choice page, no program');
}
await site.close();
server.kill();
process.exit(editorFetched ? 1 : 0);
