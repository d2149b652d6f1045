// A page-split edition in a real browser: headless Chromium (Debian's) driven by playwright-core.
// The edition is served from 127.0.0.1; its dispatch page must open the reading window on page 0
// (the title page) beside the page-control window, and the control window's buttons must reach
// the right page files, also when the reading window shows the plain, IE or NN version of a page,
// and under a Japanese base name. With the pop-up blocker on, neither window opens: the dispatch
// page's own window must go on to the first page (or the modern edition), and the pages' own
// links must reach every page.
//
// Needs the command line built (ZELVANE_CLI, default build/test/zelvane) and /usr/bin/chromium
// (CHROMIUM to name another).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { chromium } from 'playwright-core';
import { source, cli, browserPath, serve } from './support.mjs';

const STEP = 15000;  // the longest wait for one navigation

// Shift-JIS bytes of the text, written as hex so this file needs no encoder.
const sjis = (hex) => Buffer.from(hex.replace(/\s+/g, ''), 'hex');
const A = '82a0', I = '82a2', U = '82a4', E = '82a6', O = '82a8';
const LF = '0a';
// One line a page (LinesPerPage 1): page 2 holds (漢字:かんじ) and gets IE, NN and plain versions.
const TEXT = sjis([A + I, LF, '28 8abf 8e9a 3a 82a9 82f1 82b6 29', LF, U, LF, E, LF, O].join(''));

const TYPES = { '.htm': 'text/html', '.js': 'text/javascript', '.gif': 'image/gif' };

// options: what the command line gets beside the page-split settings.
function makeEdition(folder, name, options = ['--set', 'NextLinkText=next']) {
  writeFileSync(join(folder, 'novel.txt'), TEXT);
  execFileSync(cli, ['convert', 'novel.txt', `${name}.htm`, '--ie', '--nn', '--title', 'Walk', '-q',
    '--set', 'PageBreak=1', '--set', 'PageWindow=1', '--set', 'PageWindowImages=1',
    '--set', 'LinesPerPage=1', '--set', 'CharsPerLine=10', '--set', 'MainTitle.Text=Walk',
    '--tool-folder', join(source, 'toolm'), ...options], { cwd: folder });
}

// Headless Chromium on a fresh profile; playwright-core turns the pop-up blocker off unless told.
async function launch(profile, { popups }) {
  const args = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-dev-shm-usage'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    args: popups ? [...args, '--disable-popup-blocking'] : args,
    ignoreDefaultArgs: popups ? [] : ['--disable-popup-blocking'],
  });
  context.setDefaultTimeout(STEP);
  return context;
}

// Builds an edition in a fresh folder, serves it and hands use the address it is served at and a
// browser; everything goes at the end.
async function withEdition(name, options, popups, use) {
  const folder = mkdtempSync(join(tmpdir(), 'zelvane-browser-'));
  const profile = mkdtempSync(join(tmpdir(), 'zelvane-chromium-'));
  let server, context;
  try {
    makeEdition(folder, name, options);
    server = await serve(folder, (file) => TYPES[extname(file)]);
    context = await launch(profile, { popups });
    await use(`http://127.0.0.1:${server.address().port}/`, context);
  } finally {
    if (context) await context.close();
    if (server) server.close();
    rmSync(folder, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
}

// The path of an address as it is on disk: browsers give it percent-encoded. A window that has
// not started loading has no address yet.
const pathOf = (url) => (url ? decodeURIComponent(new URL(url).pathname) : '');

// Builds the edition `name`, opens its dispatch page and hands the two windows it opens to walk:
// shows(file) waits for the reading window to show that page file, press(button) clicks a button
// of the control window.
async function walkEdition(name, walk) {
  await withEdition(name, undefined, true, async (base, context) => {
    // The dispatch page opens the reading window on the launcher, which sends it to page 0 and
    // opens the control window beside it.
    const opened = [];
    context.on('page', (page) => opened.push(page));
    const dispatch = context.pages()[0] || await context.newPage();
    await dispatch.goto(base + `${name}.htm`);
    const windowAt = async (path) => {
      for (const deadline = Date.now() + STEP; Date.now() < deadline;) {
        const page = opened.find((candidate) => pathOf(candidate.url()) === path);
        if (page) return page;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      throw new Error(`no window shows ${path}: ${opened.map((page) => page.url()).join(', ')}`);
    };
    const reading = await windowAt(`/${name}/${name}0.htm`);
    const control = await windowAt(`/${name}p.htm`);
    await reading.waitForLoadState();
    await control.waitForLoadState();
    assert.match(await reading.content(), /Walk/);

    const shows = async (file) => {
      await reading.waitForURL((url) => pathOf(url) === `/${name}/${file}`).catch((error) => {
        throw new Error(`the reading window shows ${pathOf(reading.url())}, not ${file}`,
          { cause: error });
      });
      await reading.waitForLoadState();
    };
    const press = async (button) => control.click(`a[href="javascript:${button}()"]`);
    await walk({ base, reading, control, shows, press });
  });
}

test('the control window walks a page-split edition', { timeout: 110000 }, () =>
  walkEdition('novel', async ({ base, reading, control, shows, press }) => {
    await press('PageNext');
    await shows('novel1.htm');
    // The settings give the back link no text: the page's stand-in for it stays hidden beside
    // the control window.
    assert.equal(await reading.locator('a:text-is("前頁")').count(), 0);
    // Page 2 has ruby: its page file sends this browser (not Windows) to the plain version.
    await press('PageNext');
    await shows('novels2.htm');
    // From the plain version the page number is read without its letter.
    await press('PageNext');
    await shows('novel3.htm');
    await press('PageEnd');
    await shows('novel5.htm');
    await press('PageTop');
    await shows('novel0.htm');
    await press('PageBack');  // stays on the first page
    await shows('novel0.htm');

    // Jump: a typed number in range goes there; one out of range does nothing, so the next
    // Back starts from where the reading window still is.
    await control.fill('input[name="jp"]', '4');
    await control.click('input[value="JUMP"]');
    await shows('novel4.htm');
    await control.fill('input[name="jp"]', '9');
    await control.click('input[value="JUMP"]');
    await press('PageBack');
    await shows('novel3.htm');

    // From the IE and the NN version of page 2.
    await reading.goto(base + 'novel/noveli2.htm');
    await press('PageNext');
    await shows('novel3.htm');
    await reading.goto(base + 'novel/noveln2.htm');
    await press('PageBack');
    await shows('novel1.htm');
    await reading.goto(base + 'novel/noveln2.htm');
    await press('PageReload');
    await shows('novels2.htm');

    // A crafted address in the reading window is read as a number, never run as script.
    await reading.goto(base + 'novel/novel3.htm#novel2;crafted=1;.x');
    await press('PageNext');
    await shows('novel3.htm');
    assert.equal(await control.evaluate(() => window.crafted), undefined);

    // Close shuts both windows.
    const closed = Promise.all([reading.waitForEvent('close'), control.waitForEvent('close')]);
    await press('Close');
    await closed;
  }));

// A Japanese base name: the reading window's address comes percent-encoded, and the control window
// must still find the page the reader reached through the pages' own links.
test('the control window follows the reader under a Japanese name', { timeout: 110000 }, () =>
  walkEdition('ノベル', async ({ reading, shows, press }) => {
    await press('PageNext');
    await shows('ノベル1.htm');
    await reading.click('a:text-is("next")');
    await shows('ノベルs2.htm');
    await reading.click('a:text-is("next")');
    await shows('ノベル3.htm');
    await press('PageNext');
    await shows('ノベル4.htm');
  }));

// With the pop-up blocker on, neither window opens. The dispatch page's own window goes on at
// once, and the links of the pages (the settings give them no text) reach every page, on and
// back, through the plain version of the page with ruby.
const BLOCKED = [
  { name: 'novel', options: [] },
  { name: 'ノベル', options: [] },
  // The modern edition, when written, is where the reader goes instead.
  { name: 'novel', options: ['--modern'], modern: true },
];
for (const { name, options, modern } of BLOCKED) {
  const title = modern ? `with pop-ups blocked, ${name}.htm goes on to the modern edition`
    : `with pop-ups blocked, links alone walk ${name} to the last page and back`;
  test(title, { timeout: 110000 }, () =>
    withEdition(name, options, false, async (base, context) => {
      const tab = context.pages()[0] || await context.newPage();
      const opened = [];
      context.on('page', (page) => opened.push(page));
      const shows = async (path) => {
        await tab.waitForURL((url) => pathOf(url) === path).catch((error) => {
          throw new Error(`the window shows ${pathOf(tab.url())}, not ${path}`, { cause: error });
        });
        await tab.waitForLoadState();
      };
      // The dispatch page moves on while it loads.
      await tab.goto(base + `${name}.htm`, { waitUntil: 'commit' });
      if (modern) {
        await shows(`/${name}m.htm`);
      } else {
        const pages = [`${name}0.htm`, `${name}1.htm`, `${name}s2.htm`, `${name}3.htm`,
          `${name}4.htm`, `${name}5.htm`];
        await shows(`/${name}/${pages[0]}`);
        assert.match(await tab.content(), /Walk/);
        for (const page of pages.slice(1)) {
          await tab.click('a:text-is("次頁")');
          await shows(`/${name}/${page}`);
        }
        assert.equal(await tab.locator('a:text-is("次頁")').count(), 0);  // the last page
        for (const page of pages.slice(0, -1).reverse()) {
          await tab.click('a:text-is("前頁")');
          await shows(`/${name}/${page}`);
        }
        assert.equal(await tab.locator('a:text-is("前頁")').count(), 0);  // the title page
      }
      assert.deepEqual(opened.map((page) => page.url()), []);
    }));
}
