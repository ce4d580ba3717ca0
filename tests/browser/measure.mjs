// The site's figures, printed: its size (raw and gzip-compressed), the time
// from loading the page to the title screen in headless chromium, and the
// CPU the tab uses while the game waits for a key.
//
//   node tests/browser/measure.mjs --site=DIR [--runs=N] [--idle-seconds=S]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openSite, Run } from './harness.mjs';

function option(name, fallback) {
  const arg = process.argv.find((a) => a.startsWith(`--${name}=`));
  return arg ? arg.slice(name.length + 3) : fallback;
}

const siteDir = option('site');
if (!siteDir) {
  console.error('usage: node tests/browser/measure.mjs --site=DIR [--runs=N] [--idle-seconds=S]');
  process.exit(2);
}
const runs = Number(option('runs', '5'));
const idleSeconds = Number(option('idle-seconds', '10'));
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

// Size: every file the site serves.
let raw = 0, gzipped = 0;
console.log('file                     raw        gzip -9');
for (const name of readdirSync(siteDir).sort()) {
  const path = join(siteDir, name);
  if (!statSync(path).isFile()) continue;
  const bytes = readFileSync(path);
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`${name.padEnd(22)} ${kib(bytes.length).padStart(11)} ${kib(packed).padStart(11)}`);
}
console.log(`${'the site'.padEnd(22)} ${kib(raw).padStart(11)} ${kib(gzipped).padStart(11)}`);

const site = await openSite(siteDir);

// Load → title: from asking for the page to the title's text being drawn,
// each run in a new context (nothing cached).
const times = [];
for (let i = 0; i < runs; i++) {
  const context = await site.browser.newContext({ viewport: { width: 1000, height: 800 } });
  const started = Date.now();
  const run = await Run.start(site, { context, name: 'measure' });
  await run.expectText('Познавательная игpа о стpанах миpа', 30000);
  times.push(Date.now() - started);
  await context.close();
}
times.sort((a, b) => a - b);
console.log(`load to title: median ${times[Math.floor(times.length / 2)]} ms, ` +
            `min ${times[0]} ms, max ${times[times.length - 1]} ms over ${runs} loads`);

// Idle: the renderer's CPU time and the page's main-thread busy time over
// a while of waiting, for the main menu waiting for a key and, as the
// browser's own floor, for the choice page with no program.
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
const game = await Run.start(site, { name: 'measure' });
await game.expectText('Познавательная');
await game.press('Enter');
await game.expectText(' Игpа с данными ');
await idle(game, 'the main menu waiting for a key');
await idle(await Run.start(site, { program: null, name: 'measure' }), 'the choice page, no program');
await site.close();
