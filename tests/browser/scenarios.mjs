// What a pupil does with the site, one scenario a row: the program and its
// arguments from the address, then the steps, as a person plays them by
// keys or by clicks, each waiting for what the screen shows. Scenarios of
// further programs and games join the table as rows of their own.
import assert from 'node:assert/strict';
import { Run } from './harness.mjs';

// The game's texts as it writes them (some with a Latin p).
const TITLE = 'Познавательная игpа о стpанах миpа';
const MENU_DATA_GAME = ' Игpа с данными ';
const MENU_IMAGE_GAME = ' Игpа с изобpажениями ';
const QUIT_QUESTION = 'Ты хочешь закончить?';
const CLOSING = 'V E L T A';

// A facts file as the editor saves it over a shipped one: code page 866,
// CR LF, one country with two facts.
const SAVED_FACTS_NAME = 'EUROPA.FAK';
const SAVED_FACTS_TITLE = 'Страны Европы, сохранённые';
const SAVED_FACTS = [SAVED_FACTS_TITLE, '*', 'Альфа', '*', 'Столица', '10', '<>', 'Альфа-город',
                     '*', 'Язык', '20', '<>', 'альфийский', '**', ''].join('\r\n');

// The Cyrillic letters of code page 866 (the rest of a facts file is ASCII).
function cp866(text) {
  return Array.from(text, (ch) => {
    const c = ch.codePointAt(0);
    if (c < 0x80) return c;
    if (c >= 0x410 && c <= 0x43F) return 0x80 + c - 0x410;
    if (c >= 0x440 && c <= 0x44F) return 0xE0 + c - 0x440;
    if (c === 0x401) return 0xF0;
    if (c === 0x451) return 0xF1;
    throw new Error(`no code page 866 byte for ${ch}`);
  });
}

// The names of the files in the browser's storage of saved files, read
// in the page (a storage not made yet is not made here).
function storedNames(run) {
  return run.page.evaluate(() => new Promise((done, failed) => {
    const open = indexedDB.open('velta-saved-files');
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = (e) => { e.preventDefault(); done([]); };
    open.onsuccess = () => {
      const request = open.result.transaction('files').objectStore('files').getAllKeys();
      request.onsuccess = () => { open.result.close(); done(request.result); };
      request.onerror = () => failed(request.error);
    };
  }));
}

// Waits until the browser's storage of saved files holds `name` (or no
// longer does).
async function waitForStoredFile(run, name, present) {
  const deadline = Date.now() + 10000;
  while ((await storedNames(run)).includes(name) !== present) {
    if (Date.now() > deadline) throw new Error(`${name} was ${present ? 'not ' : ''}stored within 10 s`);
    await run.page.waitForTimeout(100);
  }
}

// Writes (or with null bytes removes) a file of drive C: in a running
// program's page, through the file system calls a program's save makes.
function writeDataFile(run, name, bytes) {
  return run.page.evaluate(([file, data]) => {
    if (data === null) window.Module.FS.unlink(`/data/${file}`);
    else window.Module.FS.writeFile(`/data/${file}`, new Uint8Array(data));
  }, [name, bytes]);
}

// Title → main menu → the data game's list of facts files.
async function toFactsFileList(run, { byClicks }) {
  const title = await run.expectText(TITLE);
  await run.screenshot('title');
  if (byClicks) await run.clickText(title, 10);
  else await run.press('Enter');
  const item = await run.expectText(MENU_DATA_GAME);
  await run.screenshot('main-menu');
  if (byClicks) await run.clickText(item, 4);
  else await run.press('ArrowDown', 'Enter');
}

// From the main menu: Esc, the quit question answered yes, the closing
// screen, a key or a click; the page gets status 0.
async function leaveFromMainMenu(run, { byClicks }) {
  await run.expectText(MENU_DATA_GAME);
  await run.press('Escape');
  await run.expectText(QUIT_QUESTION);
  const yes = await run.expectText(' Да ');
  await run.screenshot('quit-question');
  if (byClicks) await run.clickText(yes, 1);
  else await run.press('j');
  await run.expectText(CLOSING);
  await run.screenshot('closing-screen');
  if (byClicks) await run.clickAt(320, 100);
  else await run.press('Enter');
  assert.equal(await run.exitStatus(), '0');
  await run.screenshot('ended');
}

// One turn of the data game over the shipped facts: the capital bought,
// one wrong answer (Austria, or Albania when the capital is Vienna) that
// costs 100 roubles, then the turn given up through its quit question,
// back to the main menu.
async function dataGame(run, { byClicks }) {
  await toFactsFileList(run, { byClicks });
  const europe = await run.expectText('Страны Европы');
  await run.screenshot('facts-files');
  if (byClicks) await run.clickText(europe, 4);
  else await run.press('ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
  const onePlayer = await run.expectText('  1  ');
  if (byClicks) await run.clickText(onePlayer, 2);
  else await run.press('Enter');
  await run.expectText('Осталось денег: 500');
  const capitalItem = await run.expectText('Столица');
  const guessItem = await run.expectText('Угадай');
  await run.screenshot('facts-to-buy');
  if (byClicks) await run.clickText(capitalItem, 2);
  else await run.press(...Array(10).fill('ArrowDown'), 'Enter');
  const money = await run.expectText('Осталось денег: 320');
  const capital = run.textBefore(money).s.trim();
  await run.screenshot('fact-bought');

  if (byClicks) await run.clickText(guessItem, 2);
  else await run.press('PageDown', 'Enter');
  await run.expectText(' Ответ ');
  const austria = await run.expectText('Австрия');
  const albania = await run.expectText('Албания');
  const wrong = capital === 'Вена' ? albania : austria;
  await run.screenshot('answers');
  if (byClicks) await run.clickText(wrong, 2);
  else await run.press(...(wrong === albania ? ['ArrowDown'] : []), 'Enter');
  await run.expectText('Ошибочный ответ...  Это обошлось в  100 pуб.');
  await run.screenshot('wrong-answer');
  await run.press('Enter');
  await run.expectText('Осталось денег: 220');

  await run.press('Escape');
  await run.expectText(QUIT_QUESTION);
  const yes = await run.expectText(' Да ');
  if (byClicks) await run.clickText(yes, 1);
  else await run.press('j');
  await run.expectText(capital);
  await run.screenshot('hidden-country');
  await run.press('Enter');
  await run.expectText('Страны Европы');
  await run.press('Escape');
  await leaveFromMainMenu(run, { byClicks });
}

// A speechSynthesis of the test's own with the given voices, put into the
// page before its scripts run: it records what it is asked to say (and
// every cut) in window.veltaTestSpeech.
function stubSpeech(voices) {
  const said = [];
  window.veltaTestSpeech = said;
  class Utterance {
    constructor(text) { this.text = text; this.lang = ''; this.voice = null; }
  }
  const synth = {
    getVoices: () => voices,
    speak: (u) => said.push({ text: u.text, lang: u.lang, voice: u.voice ? u.voice.name : null }),
    cancel: () => said.push('cancel'),
    addEventListener: () => {},
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  Object.defineProperty(window, 'SpeechSynthesisUtterance', { value: Utterance, configurable: true });
}
const VOICES_WITH_RUSSIAN = [{ name: 'English', lang: 'en-US' }, { name: 'Русский', lang: 'ru-RU' }];
const VOICES_WITHOUT_RUSSIAN = [{ name: 'English', lang: 'en-US' }, { name: 'Deutsch', lang: 'de-DE' }];

// What the page says for a speech event of the trace: the table's text,
// or the name as shown where the table gives phonemes only the desktop's
// synthesiser takes.
function utteranceOf(event) {
  return event.say !== undefined && !event.say.includes('[[') ? event.say : event.s;
}

// What a new tab (nothing cached) fetches for `program` until it shows
// `shown`: each response's file name with its encoding, as they came.
async function fetchedByNewTab(site, program, shown) {
  const context = await site.browser.newContext();
  const got = [];
  context.on('response', (response) => got.push({
    name: new URL(response.url()).pathname.slice(1),
    encoding: response.headers()['content-encoding'] ?? 'identity',
  }));
  try {
    const run = await Run.start(site, { program, args: ['--no-mouse'], context, name: 'fetched' });
    await run.expectText(shown);
    await run.close();
  } finally {
    await context.close();
  }
  return got;
}

export const scenarios = [
  {
    name: 'game-title-menu-and-leaving-by-keys',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      await run.press('Enter');
      await leaveFromMainMenu(run, { byClicks: false });
    },
  },
  {
    name: 'data-game-by-keys',
    args: ['--no-mouse'],
    play: (run) => dataGame(run, { byClicks: false }),
  },
  {
    // With a mouse driver and the page's pointer never over the canvas, the
    // drawn pointer stands in the screen's corner, off every list: a list
    // shows no marker until an arrow key puts it on the next item, and the
    // arrows move it (over a list, the pointer would hold it).
    name: 'keys-move-the-markers-with-a-mouse-driver',
    async play(run) {
      await run.expectText(TITLE);
      await run.press('Enter');
      await run.expectText(MENU_DATA_GAME);
      await run.press('ArrowDown', 'Enter');
      await run.expectText('Страны Европы');
      await run.screenshot('facts-files');
      await run.press('ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
      await run.expectText('  1  ');
      await run.press('ArrowRight', 'ArrowLeft', 'Enter');
      await run.expectText('Осталось денег: 500');
      await run.screenshot('facts-to-buy');
    },
  },
  {
    // A pointer resting on "Выход" at the lower right, over the canvas or
    // gone out of it past that corner, leaves the keys to the lists.
    name: 'keys-are-taken-with-the-pointer-on-the-exit-field',
    async play(run) {
      await run.expectText(TITLE);
      await run.press('Enter');
      await run.expectText(MENU_DATA_GAME);
      const exitField = await run.pagePoint(630, 8);
      await run.page.mouse.move(exitField.x, exitField.y, { steps: 4 });
      await run.page.waitForTimeout(150);
      await run.press('ArrowDown', 'Enter');
      await run.expectText('Страны Европы');
      const box = await run.page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return { right: b.right, bottom: b.bottom };
      });
      await run.page.mouse.move(box.right + 20, box.bottom + 20, { steps: 4 });
      await run.page.waitForTimeout(150);
      await run.press('ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
      await run.expectText('  1  ');
    },
  },
  {
    name: 'data-game-by-clicks',
    play: (run) => dataGame(run, { byClicks: true }),
  },
  {
    // The image game: the first map set and task, the easy mode, one
    // question over the map answered with the first name offered.
    name: 'image-game-one-question-by-keys',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      await run.press('Enter');
      await run.expectText(MENU_IMAGE_GAME);
      await run.press('Enter');
      await run.expectText('Азия');
      await run.screenshot('map-sets');
      await run.press('Enter');
      await run.expectText('Азии');
      await run.press('Enter');
      await run.expectText(' Легко ');
      await run.screenshot('modes');
      await run.press('Enter');
      await run.expectText('Дай ответ');
      await run.screenshot('question');
      await run.press('Enter');
      await run.expectText('ый ответ');  // "Пpавильный ответ!" or "Ошибочный ответ. …"
      await run.screenshot('verdict');
    },
  },
  {
    // The editor: a country added before the first one of the first file,
    // its name typed in Russian, the file saved; the leave-page question
    // stands while the change is unsaved and goes with the save.
    name: 'editor-adds-a-country-typed-in-russian',
    program: 'veltaed',
    args: ['--no-mouse'],
    async play(run) {
      const built = await run.page.evaluate(() => window.veltaPrograms ?? []);
      if (!built.includes('veltaed')) return;
      await run.expectText('Страны Азии');
      await run.press('Enter');
      await run.expectText('Что ты хочешь менять?');
      await run.press('ArrowDown', 'Enter');
      await run.expectText('Новая стpана будет введена пеpед этим.');
      await run.press('Enter');
      await run.page.waitForTimeout(300);
      await run.press('Backspace');
      await run.typeText('Атлантида');
      await run.page.waitForTimeout(300);
      await run.screenshot('name-typed');
      await run.press('Escape');
      await run.expectText('Что ты хочешь менять?');
      assert.equal(await run.page.evaluate(() => window.Module.veltaPage.unsaved), true);
      await run.press('Escape');
      await run.expectText('Ты хочешь сохpанить изменения?');
      await run.press('j');
      await waitForStoredFile(run, 'ASIEN.FAK', true);
      await run.expectText('Страны Азии');
      await run.page.waitForTimeout(200);
      assert.equal(await run.page.textContent('#status'), '', 'a save that was stored says nothing');
      const saved = await run.page.evaluate(() => Array.from(window.Module.FS.readFile('/data/ASIEN.FAK')));
      const name = cp866('\r\nАтлантида\r\n');
      assert.ok(saved.some((_, i) => name.every((b, j) => saved[i + j] === b)), 'the typed name is in the saved file');
      assert.equal(await run.page.evaluate(() => window.Module.veltaPage.unsaved), false);
      await run.press('Escape');
      await run.expectText(QUIT_QUESTION);
      await run.press('j');
      assert.equal(await run.exitStatus(), '0');
    },
  },
  {
    // The programs' own arguments come from the address too: CGA is the
    // 640×200 screen, still shown at 4:3.
    name: 'cga-screen-from-the-address',
    args: ['CGA', '--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      assert.deepEqual(await run.canvasSize(), { width: 640, height: 200 });
      const box = await run.page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return r.width / r.height;
      });
      assert.ok(Math.abs(box - 4 / 3) < 0.01, `the canvas is shown at ${box}, not 4:3`);
      await run.screenshot('title');
      await run.press('Enter');
      await leaveFromMainMenu(run, { byClicks: false });
    },
  },
  {
    // A file saved while a program runs stays in the browser's storage
    // and the game's next start plays it instead of the shipped one; once
    // removed, the shipped one is back. The file is written and removed
    // through the same file system calls a program's save and erase make.
    name: 'saved-facts-file-is-played-after-a-reload',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      await writeDataFile(run, SAVED_FACTS_NAME, cp866(SAVED_FACTS));
      await waitForStoredFile(run, SAVED_FACTS_NAME, true);
      await run.load('velta', ['--no-mouse']);
      await toFactsFileList(run, { byClicks: false });
      await run.expectText(SAVED_FACTS_TITLE);
      const titles = run.texts().map((t) => t.s.trim());
      assert.ok(!titles.includes('Страны Европы'), 'the saved file hides the shipped one');
      await run.screenshot('saved-file-offered');

      // Removed, the saved file leaves the storage; the shipped one is back.
      await writeDataFile(run, SAVED_FACTS_NAME, null);
      await waitForStoredFile(run, SAVED_FACTS_NAME, false);
      await run.load('velta', ['--no-mouse']);
      await toFactsFileList(run, { byClicks: false });
      await run.expectText('Страны Европы ');
    },
  },
  {
    // An address whose trace would be written over a saved facts file is
    // refused before the program starts, and the file stays as saved.
    name: 'a-trace-aimed-at-a-saved-file-is-refused',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      await writeDataFile(run, SAVED_FACTS_NAME, cp866(SAVED_FACTS));
      await waitForStoredFile(run, SAVED_FACTS_NAME, true);
      await run.load('velta', ['--no-mouse', `--trace=/data/${SAVED_FACTS_NAME}`]);
      assert.equal(String(await run.exitStatus()), '2');
      assert.ok(run.console.some((line) => line.includes(`the trace /data/${SAVED_FACTS_NAME} is inside`)),
                `no refusal among: ${run.console.join(' | ')}`);
      await run.load('velta', ['--no-mouse']);
      await toFactsFileList(run, { byClicks: false });
      await run.expectText(SAVED_FACTS_TITLE);
    },
  },
  {
    // Two tabs share the browser's storage: a file saved in one stays when
    // the other saves or removes files of its own, and a start in either
    // has what both saved.
    name: 'two-tabs-keep-each-others-saved-files',
    args: ['--no-mouse'],
    async play(run) {
      const other = await Run.start(run.site, { args: ['--no-mouse'], context: run.context, name: 'other-tab' });
      try {
        await run.expectText(TITLE);
        await other.expectText(TITLE);
        await writeDataFile(run, 'FIRST.FAK', [1, 2, 3]);
        await waitForStoredFile(run, 'FIRST.FAK', true);
        await writeDataFile(other, 'SECOND.FAK', [4, 5]);
        await waitForStoredFile(run, 'SECOND.FAK', true);
        assert.ok((await storedNames(run)).includes('FIRST.FAK'), "the other tab's save kept the first tab's file");
        await writeDataFile(other, 'SCRATCH.TMP', [6]);
        await writeDataFile(other, 'SCRATCH.TMP', null);
        await writeDataFile(run, 'FIRST.FAK', null);
        await waitForStoredFile(run, 'FIRST.FAK', false);
        await writeDataFile(run, 'THIRD.FAK', [7]);
        await waitForStoredFile(run, 'THIRD.FAK', true);
        await waitForStoredFile(run, 'SCRATCH.TMP', false);
        assert.deepEqual((await storedNames(run)).sort(), ['SECOND.FAK', 'THIRD.FAK']);
      } finally {
        await other.close();
      }
      await run.load('velta', ['--no-mouse']);
      await run.expectText(TITLE);
      const shown = await run.page.evaluate(() => ['FIRST.FAK', 'SECOND.FAK', 'THIRD.FAK'].map((name) => {
        try { return Array.from(window.Module.FS.readFile(`/data/${name}`)); } catch { return null; }
      }));
      assert.deepEqual(shown, [null, [4, 5], [7]]);
    },
  },
  {
    // A store or a removal the browser's storage refuses (full, say) is
    // said under the screen with the file's name, and the program goes on;
    // once that file is stored after all, the message goes.
    name: 'refused-stores-are-reported',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      await run.page.evaluate(() => {
        window.refused = null;
        for (const method of ['put', 'delete']) {
          const original = IDBObjectStore.prototype[method];
          IDBObjectStore.prototype[method] = function (...args) {
            const request = original.apply(this, args);
            if (window.refused === method) this.transaction.abort();
            return request;
          };
        }
      });
      const status = () => run.page.textContent('#status');
      const statusHolds = (part) => run.page.waitForFunction(
        (text) => document.getElementById('status').textContent.includes(text), part, { timeout: 5000 });
      await writeDataFile(run, 'KEPT.FAK', [1]);
      await waitForStoredFile(run, 'KEPT.FAK', true);
      await run.page.evaluate(() => { window.refused = 'put'; });
      await writeDataFile(run, 'FULL.FAK', [1]);
      await statusHolds('FULL.FAK');
      assert.match(await status(), /не удалось записать в хранилище браузера/);
      await run.screenshot('refused');
      await run.page.evaluate(() => { window.refused = 'delete'; });
      await writeDataFile(run, 'KEPT.FAK', null);
      await statusHolds('KEPT.FAK');
      assert.match(await status(), /не удалось убрать из хранилища браузера/);
      await run.page.evaluate(() => { window.refused = null; });
      await writeDataFile(run, 'FULL.FAK', [1, 2]);
      await waitForStoredFile(run, 'FULL.FAK', true);
      assert.match(await status(), /KEPT\.FAK/, 'the removal still refused is still said');
      await writeDataFile(run, 'KEPT.FAK', [3]);
      await writeDataFile(run, 'KEPT.FAK', null);
      await waitForStoredFile(run, 'KEPT.FAK', false);
      await run.page.waitForFunction(() => document.getElementById('status').textContent === '', null,
                                     { timeout: 5000 });
      await run.press('Enter');
      await run.expectText(MENU_DATA_GAME);
    },
  },
  {
    // The earlier site kept the saved files in one IDBFS database "/saved"
    // mirroring the whole folder. Its files are imported at the first
    // start: played, kept as records of their own and the old database
    // deleted; removed later, they stay removed.
    name: 'files-saved-by-the-earlier-site-are-kept',
    program: null,
    async play(run) {
      await run.page.evaluate((bytes) => new Promise((done, failed) => {
        const open = indexedDB.open('/saved', 21);
        open.onupgradeneeded = () => {
          open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
        };
        open.onerror = () => failed(open.error);
        open.onsuccess = () => {
          const transaction = open.result.transaction('FILE_DATA', 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          const now = new Date();
          store.put({ timestamp: now, mode: 0o40777 }, '/saved');
          store.put({ timestamp: now, mode: 0o100666, contents: new Uint8Array(bytes) }, '/saved/EUROPA.FAK');
          transaction.oncomplete = () => { open.result.close(); done(); };
          transaction.onabort = () => failed(transaction.error);
        };
      }), cp866(SAVED_FACTS));
      await run.load('velta', ['--no-mouse']);
      await toFactsFileList(run, { byClicks: false });
      await run.expectText(SAVED_FACTS_TITLE);
      assert.deepEqual(await storedNames(run), [SAVED_FACTS_NAME]);
      await run.page.waitForFunction(async () => !(await indexedDB.databases()).some((d) => d.name === '/saved'),
                                     null, { timeout: 5000 });

      await writeDataFile(run, SAVED_FACTS_NAME, null);
      await waitForStoredFile(run, SAVED_FACTS_NAME, false);
      await run.load('velta', ['--no-mouse']);
      await toFactsFileList(run, { byClicks: false });
      await run.expectText('Страны Европы ');
    },
  },
  {
    // F11 and Alt+Enter put the 4:3 box alone on the screen and back; the
    // program never sees them (the title would end on a key).
    name: 'full-screen-keys-stay-with-the-page',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      const fullScreen = () => run.page.evaluate(() => document.fullscreenElement?.id ?? null);
      await run.press('F11');
      await run.page.waitForFunction(() => document.fullscreenElement !== null);
      assert.equal(await fullScreen(), 'stage');
      const box = await run.page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { ratio: r.width / r.height, fills: Math.max(r.width / innerWidth, r.height / innerHeight) };
      });
      assert.ok(Math.abs(box.ratio - 4 / 3) < 0.01 && box.fills > 0.99, `full screen shows ${JSON.stringify(box)}`);
      await run.screenshot('full-screen');
      await run.press('Alt+Enter');
      await run.page.waitForFunction(() => document.fullscreenElement === null);
      await run.page.waitForTimeout(300);
      assert.ok(!run.shownSince('Выбеpи вид игpы'), 'the title is still shown');
      await run.press('Enter');
      await run.expectText(MENU_DATA_GAME);
    },
  },
  {
    // While a program says it holds unsaved changes (the editor's changed
    // file), closing the tab asks the browser's leave-page question; the
    // flag is set here as the backend sets it for the program.
    name: 'leave-page-question-while-unsaved',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      const asked = [];
      run.page.on('dialog', (dialog) => { asked.push(dialog.type()); dialog.dismiss(); });
      await run.page.evaluate(() => { window.Module.veltaPage.unsaved = true; });
      await run.page.close({ runBeforeUnload: true });
      await run.page.waitForTimeout(300);
      assert.deepEqual(asked, ['beforeunload']);
      await run.page.evaluate(() => { window.Module.veltaPage.unsaved = false; });
      const closed = run.page.waitForEvent('close', { timeout: 5000 });
      await run.page.close({ runBeforeUnload: true });
      await closed;
      assert.deepEqual(asked, ['beforeunload'], 'no question without unsaved changes');
    },
  },
  {
    // A wrong option ends the program at once; its message is on the
    // console and its status reaches the page.
    name: 'unknown-option-reports-status-2',
    args: ['--no-such-option'],
    async play(run) {
      assert.equal(await run.exitStatus(), '2');
      assert.ok(run.console.some((line) => line.includes('--no-such-option')), 'the message names the option');
      await run.screenshot('ended');
    },
  },
  {
    // One load of each program: its own files only, each fetched once
    // (what the page's head began to fetch is taken up, not fetched again),
    // compressed where the build made a copy.
    name: 'each-program-loads-its-own-files-once-compressed',
    async play(run) {
      const built = await run.page.evaluate(() => window.veltaPrograms);
      for (const [program, shown, other] of [['velta', TITLE, 'veltaed'], ['veltaed', 'Страны Азии', 'velta']]) {
        if (!built.includes(program)) continue;
        const got = await fetchedByNewTab(run.site, program, shown);
        const names = got.map((r) => r.name);
        for (const name of [`${program}.js`, `${program}.wasm`, 'shipped-data.js', 'shipped-data.data']) {
          assert.equal(names.filter((n) => n === name).length, 1, `${program}: ${name} once in ${names.join(', ')}`);
        }
        assert.ok(!names.some((n) => n.startsWith(`${other}.`)), `${program} fetched ${other}'s files: ${names}`);
        for (const r of got.filter((g) => /\.(js|wasm|data|css)$/.test(g.name))) {
          assert.equal(r.encoding, 'br', `${program}: ${r.name}`);
        }
      }
    },
  },
  {
    // A server that sends the WebAssembly without its type
    // (application/wasm) still serves a game that plays.
    name: 'webassembly-without-its-type-still-plays',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      await run.page.route('**/velta.wasm', async (route) => {
        const response = await route.fetch();
        await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
      });
      await run.load('velta', ['--no-mouse']);
      await run.expectText(TITLE);
      await run.press('Enter');
      await run.expectText(MENU_DATA_GAME);
    },
  },
  {
    // A program whose WebAssembly cannot be fetched, or is not the
    // program's (another build's), is said not to have loaded; shipped
    // data that cannot be fetched, or are not what their list says, are
    // said not to have loaded, and the program does not start.
    name: 'a-program-that-cannot-be-loaded-is-reported',
    args: ['--no-mouse'],
    async play(run) {
      await run.expectText(TITLE);
      const built = await run.page.evaluate(() => window.veltaPrograms);
      const wrongs = [[(route) => route.fulfill({ status: 404, body: 'not found\n' }), 'velta.wasm: 404']];
      if (built.includes('veltaed')) {
        wrongs.push([async (route) => {
          const editor = await route.fetch({ url: route.request().url().replace('velta.wasm', 'veltaed.wasm') });
          await route.fulfill({ response: editor });
        }, 'LinkError']);
      }
      for (const [wrong, said] of wrongs) {
        await run.page.route('**/velta.wasm', wrong);
        await run.load('velta', ['--no-mouse']);
        await run.page.waitForFunction(() => document.getElementById('status').textContent.includes('velta'), null,
                                       { timeout: 10000 });
        assert.equal(await run.page.textContent('#status'), 'Программу velta не удалось загрузить.');
        assert.ok(run.console.some((line) => line.includes(said)), `the console says ${said}`);
        await run.page.unroute('**/velta.wasm');
      }
      // Nor does a program start without its data, or with a package that
      // is not what the list says.
      for (const [wrong, said] of [[(route) => route.fulfill({ status: 404, body: 'not found\n' }), '404'],
                                   [(route) => route.fulfill({ status: 200, body: 'short\n' }), 'holds 6 bytes']]) {
        await run.page.route('**/shipped-data.data', wrong);
        await run.load('velta', ['--no-mouse']);
        await run.page.waitForFunction(() => document.getElementById('status').textContent.includes('Данные'), null,
                                       { timeout: 10000 });
        assert.equal(await run.page.textContent('#status'), 'Данные программы не удалось загрузить.');
        assert.ok(run.console.some((line) => line.includes(said)), `the console says ${said}`);
        assert.equal(run.texts().length, 0, 'the program did not start');
        await run.page.unroute('**/shipped-data.data');
      }
    },
  },
  {
    // The page's choice: the programs this build has, the editor shown as
    // missing when it was not built.
    name: 'choice-page',
    program: null,
    async play(run) {
      const built = await run.page.evaluate(() => window.veltaPrograms);
      assert.ok(built.includes('velta'));
      await run.page.fill('#args', '--no-mouse --trace=/dev/stdout');
      const editorShown = await run.page.isVisible('#veltaed-missing');
      assert.equal(editorShown, !built.includes('veltaed'));
      await run.screenshot('choice');
      await run.page.click('#choose-velta');
      await run.expectText(TITLE);
      assert.match(run.page.url(), /program=velta&args=--no-mouse/);
    },
  },
  {
    // The header's link opens the guide: its title, its pictures loaded,
    // and on a phone's width no line or picture wider than the screen.
    name: 'guide-opens-from-the-header',
    program: null,
    async play(run) {
      assert.equal(await run.page.isVisible('#narrow'), false, 'no narrow-screen note on a wide screen');
      await Promise.all([run.page.waitForURL(/guide\.html$/), run.page.click('#guide-link')]);
      assert.equal(await run.page.textContent('h1'), 'VELTA — руководство');
      assert.match(await run.page.title(), /руководство/);
      await run.page.setViewportSize({ width: 375, height: 667 });
      await run.page.waitForFunction(() => Array.from(document.images).every((img) => img.complete));
      const layout = await run.page.evaluate(() => ({
        pageWidth: document.documentElement.scrollWidth,
        images: Array.from(document.images, (img) => ({ src: img.src, natural: img.naturalWidth,
                                                      right: img.getBoundingClientRect().right })),
      }));
      assert.ok(layout.images.length > 0, 'the guide shows its screenshots');
      for (const img of layout.images) {
        assert.ok(img.natural > 0, `${img.src} did not load`);
        assert.ok(img.right <= 375, `${img.src} is wider than the screen`);
      }
      assert.ok(layout.pageWidth <= 375, `the guide is ${layout.pageWidth} px wide on a 375 px screen`);
      await run.screenshot('guide-on-a-phone');
      await run.page.click('nav a');
      await run.page.waitForSelector('#choice:not([hidden])');
    },
  },
  {
    // On a phone's width the choice says what the game needs, and the
    // options field keeps clear of the screen's edges.
    name: 'narrow-screen-note',
    program: null,
    async play(run) {
      await run.page.setViewportSize({ width: 375, height: 667 });
      assert.equal(await run.page.isVisible('#narrow'), true, 'the narrow-screen note is shown');
      assert.match(await run.page.textContent('#narrow'), /клавиатура.*640/s);
      const field = await run.page.evaluate(() => {
        const box = document.getElementById('args').getBoundingClientRect();
        return { left: box.left, right: box.right };
      });
      assert.ok(field.left >= 8 && field.right <= 375 - 8, `the options field spans ${field.left}…${field.right}`);
      await run.screenshot('choice-on-a-phone');
    },
  },
  {
    // With --speak and a Russian voice, the page says each name the game
    // reveals, as the trace's speech events list them, in the Russian
    // voice, each after the one before is cut off.
    name: 'speech-says-the-revealed-names-in-a-russian-voice',
    program: null,
    async play(run) {
      await run.page.addInitScript(stubSpeech, VOICES_WITH_RUSSIAN);
      await run.load('velta', ['--no-mouse', '--speak']);
      await run.expectText(TITLE);
      await run.press('Enter');
      await run.expectText(MENU_IMAGE_GAME);
      await run.press('Enter');
      await run.expectText('Азия');
      await run.press('Enter');
      await run.expectText('Азии');
      await run.press('Enter');
      await run.expectText(' Легко ');
      await run.press('Enter');
      for (let question = 0; question < 2; question++) {
        await run.expectText('Выбеpи ответ');
        await run.press('Enter');
        await run.expectText('ый ответ');  // "Пpавильный ответ!" or "Ошибочный ответ. …"
        await run.page.waitForTimeout(200);
        await run.press('Enter');
      }
      await run.screenshot('second-verdict');
      const events = run.trace.filter((e) => e.ev === 'speak');
      assert.equal(events.length, 2);
      const said = await run.page.evaluate(() => window.veltaTestSpeech);
      const expected = [];
      for (const e of events) {
        expected.push('cancel', { text: utteranceOf(e), lang: 'ru-RU', voice: 'Русский' });
      }
      assert.deepEqual(said, expected);
    },
  },
  {
    // The checkbox beside the options puts --speak into the arguments (and
    // follows the field); without a Russian voice it says so.
    name: 'speech-checkbox',
    program: null,
    async play(run) {
      await run.page.addInitScript(stubSpeech, VOICES_WITH_RUSSIAN);
      await run.load(null, []);
      await run.page.fill('#args', '--no-mouse --trace=/dev/stdout');
      assert.equal(await run.page.isChecked('#speak'), false);
      await run.page.check('#speak');
      assert.equal(await run.page.inputValue('#args'), '--no-mouse --trace=/dev/stdout --speak');
      await run.page.waitForTimeout(300);
      assert.equal(await run.page.isVisible('#speak-note'), false, 'no note with a Russian voice');
      await run.screenshot('checkbox');
      await run.page.click('#choose-velta');
      await run.expectText(TITLE);
      assert.match(run.page.url(), /args=--no-mouse\+--trace%3D%2Fdev%2Fstdout\+--speak$/);

      const other = await run.context.newPage();
      await other.addInitScript(stubSpeech, VOICES_WITHOUT_RUSSIAN);
      await other.goto(`${run.site.url}?args=--speak`);
      assert.equal(await other.isChecked('#speak'), true, 'the box follows the arguments of the address');
      await other.waitForSelector('#speak-note', { state: 'visible', timeout: 5000 });
      assert.match(await other.textContent('#speak-note'), /нет русского голоса/);
      await other.fill('#args', 'CGA');
      await other.dispatchEvent('#args', 'input');
      assert.equal(await other.isChecked('#speak'), false);
      await other.close();
    },
  },
];
