// Plays the site in a real browser: Debian's chromium driven by
// playwright-core, the site served on the loopback address. A Run is one
// program started from the page's address; it reads the program's trace
// from the browser's console (--trace=/dev/stdout), so a step can wait for
// a text to be shown and click where the trace says it stands.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

// How long a step waits for the program to show something.
const STEP_TIMEOUT_MS = 15000;

// The chromium to drive: $VELTA_CHROMIUM, else the one on PATH.
export function chromiumPath() {
  if (process.env.VELTA_CHROMIUM) return process.env.VELTA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (set VELTA_CHROMIUM to its path)');
}

// The site served and one headless browser, for a whole set of scenarios.
export async function openSite(siteDir) {
  const server = await serve(siteDir, 0);
  const site = await openBrowser(`http://127.0.0.1:${server.address().port}/`);
  const closeBrowser = site.close;
  site.close = async () => {
    await closeBrowser();
    await new Promise((done) => server.close(done));
  };
  return site;
}

// One headless browser for the site served at `url`.
export async function openBrowser(url) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // A closed network: no background traffic from the browser itself.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
    },
  };
}

// Frame coordinates of a traced text: x rightward from its start, y upward
// from the bottom of the screen, at its baseline.
function traceTextCentre(event, chars) {
  return { x: event.x + 8 * chars, y: event.y + 5 };
}

export class Run {
  constructor(site, context, ownsContext, page, shotsDir, name) {
    this.site = site;
    this.context = context;
    this.ownsContext = ownsContext;
    this.page = page;
    this.shotsDir = shotsDir;
    this.name = name;
    this.trace = [];       // the trace's events, as they arrived
    this.console = [];     // every console line of the page
    this.errors = [];      // the page's uncaught errors
    this.seen = 0;         // texts before this index are the past for expectText
    this.shots = 0;
    page.on('console', (message) => this.consoleLine(message.text()));
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  // A new browser context (its own storage) unless one is given: runs that
  // share a context share the saved files.
  // A program null opens the page's choice.
  static async start(site, { program = 'velta', args = [], context = null, shotsDir, name }) {
    const own = context ?? await site.browser.newContext({ viewport: { width: 1000, height: 800 } });
    const page = await own.newPage();
    const run = new Run(site, own, !context, page, shotsDir, name);
    await run.load(program, args);
    return run;
  }

  // Opens the page for `program` with `args` and the trace to the console.
  async load(program, args) {
    this.trace = [];
    this.console = [];
    this.seen = 0;
    if (program === null) {
      await this.page.goto(this.site.url);
      return;
    }
    const query = new URLSearchParams({ program, args: ['--trace=/dev/stdout', ...args].join(' ') });
    await this.page.goto(`${this.site.url}?${query}`);
  }

  consoleLine(text) {
    this.console.push(text);
    if (!text.startsWith('{')) return;
    try {
      const event = JSON.parse(text);
      if (event.ev) this.trace.push(event);
    } catch {
      // a console line that is not the trace's
    }
  }

  texts() { return this.trace.filter((e) => e.ev === 'text'); }

  // Waits for a text holding `part` shown after the last one expected, and
  // returns its event; later expectations look only after it.
  async expectText(part, timeoutMs = STEP_TIMEOUT_MS) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const texts = this.texts();
      for (let i = this.seen; i < texts.length; i++) {
        if (texts[i].s.includes(part)) {
          this.seen = i + 1;
          return texts[i];
        }
      }
      if (this.errors.length) throw new Error(`page error: ${this.errors[0]}`);
      if (Date.now() > deadline) {
        const recent = texts.slice(-12).map((t) => `  ${JSON.stringify(t.s)}`).join('\n');
        throw new Error(`"${part}" was not shown within ${timeoutMs} ms; the last texts:\n${recent}`);
      }
      await this.page.waitForTimeout(25);
    }
  }

  // The text shown just before `event`.
  textBefore(event) {
    const texts = this.texts();
    return texts[texts.indexOf(event) - 1];
  }

  // True when a text holding `part` has been shown since the last expected one.
  shownSince(part) { return this.texts().slice(this.seen).some((t) => t.s.includes(part)); }

  async press(...keys) {
    for (const key of keys) {
      await this.page.keyboard.press(key);
      await this.page.waitForTimeout(40);
    }
  }

  // Types text as a keyboard of its layout would: each character a keydown
  // with its key and text (Cyrillic included), through the browser's own
  // input pipeline. (page.keyboard.type sends no keydown for a Cyrillic
  // character.)
  async typeText(text) {
    const cdp = await this.context.newCDPSession(this.page);
    for (const ch of text) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
    }
    await cdp.detach();
  }

  // The page position of frame pixel (x, y), y upward from the bottom, as
  // the canvas is shown at 4:3.
  async pagePoint(x, y) {
    return this.page.evaluate(([fx, fy]) => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return {
        x: box.left + (fx + 0.5) * box.width / canvas.width,
        y: box.top + (canvas.height - 1 - fy + 0.5) * box.height / canvas.height,
      };
    }, [x, y]);
  }

  // Clicks frame pixel (x, y) as a hand does: the pointer comes to rest
  // there, then the left button goes down and up.
  async clickAt(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.mouse.move(p.x, p.y, { steps: 4 });
    await this.page.waitForTimeout(150);
    await this.page.mouse.down();
    await this.page.waitForTimeout(80);
    await this.page.mouse.up();
    await this.page.waitForTimeout(40);
  }

  // Clicks on a traced text, a few characters in.
  async clickText(event, chars = 3) {
    const p = traceTextCentre(event, chars);
    await this.clickAt(p.x, p.y);
  }

  // The exit status the page shows once the program has ended.
  async exitStatus(timeoutMs = STEP_TIMEOUT_MS) {
    const handle = await this.page.waitForFunction(() => document.body.dataset.exitStatus, null,
                                                   { timeout: timeoutMs });
    return handle.jsonValue();
  }

  async canvasSize() {
    return this.page.evaluate(() => {
      const c = document.getElementById('screen');
      return { width: c.width, height: c.height };
    });
  }

  // A screenshot of the page for looking at, named after the scenario.
  async screenshot(what) {
    if (!this.shotsDir) return;
    mkdirSync(this.shotsDir, { recursive: true });
    this.shots += 1;
    const file = join(this.shotsDir, `${this.name}-${String(this.shots).padStart(2, '0')}-${what}.png`);
    await this.page.screenshot({ path: file });
  }

  async close() {
    if (this.ownsContext) await this.context.close();
    else await this.page.close();
  }
}
