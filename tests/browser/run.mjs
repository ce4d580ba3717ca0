// Plays the scenarios of scenarios.mjs on a built site in headless
// chromium and says how each went.
//
//   node tests/browser/run.mjs --site=DIR [--shots=DIR] [NAME…]   (all without names)
//   node tests/browser/run.mjs --list
//
// Screenshots of each step go to --shots (default: DIR/../screenshots).
// The last line is "N passed, N failed"; the exit status is 1 when any failed.
import { readdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { openSite, Run } from './harness.mjs';
import { scenarios } from './scenarios.mjs';

const SCENARIO_TIMEOUT_MS = 90000;

function option(name) {
  const arg = process.argv.find((a) => a.startsWith(`--${name}=`));
  return arg ? arg.slice(name.length + 3) : undefined;
}

if (process.argv.includes('--list')) {
  for (const s of scenarios) console.log(s.name);
  process.exit(0);
}

const siteDir = option('site');
if (!siteDir) {
  console.error('usage: node tests/browser/run.mjs --site=DIR [--shots=DIR] [NAME…] | --list');
  process.exit(2);
}
const shotsDir = resolve(option('shots') ?? join(dirname(resolve(siteDir)), 'screenshots'));
const names = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const unknown = names.filter((n) => !scenarios.some((s) => s.name === n));
if (unknown.length) {
  console.error(`no such scenario: ${unknown.join(', ')}`);
  process.exit(2);
}
const chosen = names.length ? scenarios.filter((s) => names.includes(s.name)) : scenarios;

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not finish within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

const site = await openSite(siteDir);
let passed = 0, failed = 0;
// The screenshots of a scenario's earlier run.
function removeShots(name) {
  let files = [];
  try {
    files = readdirSync(shotsDir);
  } catch {
    return;
  }
  for (const f of files) if (f.startsWith(`${name}-`) && f.endsWith('.png')) rmSync(join(shotsDir, f));
}

for (const scenario of chosen) {
  const started = Date.now();
  removeShots(scenario.name);
  let run;
  try {
    run = await Run.start(site, {
      program: scenario.program === undefined ? 'velta' : scenario.program,
      args: scenario.args ?? [],
      shotsDir,
      name: scenario.name,
    });
    await withTimeout(scenario.play(run), SCENARIO_TIMEOUT_MS, scenario.name);
    if (run.errors.length) throw new Error(`page error: ${run.errors.join('; ')}`);
    passed += 1;
    console.log(`ok ${scenario.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed += 1;
    console.log(`FAILED ${scenario.name}: ${e.stack ?? e}`);
    if (run) await run.screenshot('failure').catch(() => {});
  } finally {
    if (run) await run.close().catch(() => {});
  }
}
await site.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
