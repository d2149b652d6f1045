// The modern edition in a real browser: headless Chromium (Debian's) driven by playwright-core.
// Two texts, one in Zelvane's notation and one in Aozora Bunko's, are converted with --modern and
// served from 127.0.0.1; at a wide and a narrow window the page's geometry must show vertical
// writing as a reader expects it: furigana to the right of their base, columns from right to
// left, no column starting with a closing mark or small kana or ending with an opening bracket,
// one or two digits upright, the page break between its columns. Columns are as long as the window
// is high unless the settings cap them, in mincho, with or without script. Wheel, keys and swipes
// read on to the left, and the reader's place outlives a reload; the dispatch pages send this
// browser to the modern edition; html-validate finds no error.
//
// Needs the command line built (ZELVANE_CLI, default build/test/src/cli/zelvane) and /usr/bin/chromium
// (CHROMIUM to name another).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { here, source, cli, launchChromium, serve } from './support.mjs';

const STEP = 15000;  // the longest wait for one navigation

const SIZES = [{ width: 1280, height: 800 }, { width: 390, height: 844 }];

// Closing marks and small kana must not start a column; opening brackets must not end one.
const CLOSING = '、。，．」』）〕］｝〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー';
const OPENING = '「『（〔［｛〈《【';

// Every closing mark and opening bracket after runs of every length, so that some of them fall
// at each place of a column of ten.
function lineBreakParagraph() {
  let text = '　';
  for (let k = 0; k < 40; ++k) {
    text += 'か'.repeat(k % 11) + CLOSING[k % CLOSING.length] + OPENING[k % OPENING.length] + 'き';
  }
  return text;
}

const ZELVANE_TEXT = [
  '　(吾輩:わがはい)は猫である。名前はまだ無い。彼は言った(笑)。',
  '　12月25日、2024年の冬に(承:うけたまわ)る。𠮷野家で🍣を食べた。<b>&amp;</b>',
  '',
  lineBreakParagraph(),
  '\f　次のページ(頁:ページ)。',
  '',
].join('\n');

// Paragraphs of several columns each, enough to scroll a desktop window many times over.
const LONG_TEXT = Array.from({ length: 40 }, (_, i) =>
  `　${i + 1}、` + '港の北の岬に、古い(灯台:とうだい)が立っている。'.repeat(8)).join('\n') + '\n';

const TYPES = { '.htm': 'text/html; charset=utf-8', '.js': 'text/javascript', '.gif': 'image/gif' };

// The design's pages name their own encoding; only the modern edition is UTF-8.
const typeOf = (file) =>
  file.endsWith('m.htm') ? TYPES['.htm'] : (TYPES[extname(file)] || '').split(';')[0];

let folder, server, browser, base;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'zelvane-modern-'));
  writeFileSync(join(folder, 'cat.txt'), ZELVANE_TEXT);
  writeFileSync(join(folder, 'long.txt'), LONG_TEXT);
  copyFileSync(join(source, 'examples', 'aozora-sample.txt'), join(folder, 'rain.txt'));
  const convert = (...args) => execFileSync(cli, ['convert', ...args, '-q',
    '--tool-folder', join(source, 'toolm')], { cwd: folder });
  convert('cat.txt', 'cat.htm', '--modern', '--ie', '--nn', '--set', 'CharsPerLine=10',
    '--set', 'MainTitle.Text=Cat');
  convert('rain.txt', 'rain.htm', '--modern', '--set', 'BodyFont=1');
  convert('long.txt', 'long.htm', '--modern');
  convert('cat.txt', 'paged.htm', '--modern', '--set', 'PageBreak=1', '--set', 'PageWindow=1');
  server = await serve(folder, typeOf);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

async function open(name, viewport, options = {}) {
  const context = await browser.newContext({ viewport, ...options });
  context.setDefaultTimeout(STEP);
  const page = await context.newPage();
  await page.goto(base + name);
  await page.evaluate(() => document.fonts.ready);
  return { context, page };
}

// Geometry read in the page: columns of each paragraph from the rectangles of its characters.
function measure({ closing, opening }) {
  const rect = (node, start, end) => {
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, end);
    return range.getClientRects()[0];
  };
  const paragraphs = [...document.querySelectorAll('main p')];
  const fontSize = parseFloat(getComputedStyle(document.querySelector('main')).fontSize);
  const report = { faults: [], paragraphs: [], furigana: [], upright: [], long: [] };
  for (const p of paragraphs) {
    const r = p.getBoundingClientRect();
    report.paragraphs.push({ left: r.left, right: r.right, top: r.top, bottom: r.bottom });
    // The characters of the paragraph in order, without the furigana.
    const walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT, {
      acceptNode: (n) => (n.parentElement.closest('rt, rp') ? NodeFilter.FILTER_REJECT
        : NodeFilter.FILTER_ACCEPT),
    });
    const columns = [];
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const text = n.data;
      for (let i = 0; i < text.length;) {
        const size = text.codePointAt(i) > 0xffff ? 2 : 1;
        const box = rect(n, i, i + size);
        if (box) {
          const x = Math.round(box.left + box.width / 2);
          let column = columns[columns.length - 1];
          // Columns stand a line apart; characters of one column may differ in width.
          if (!column || Math.abs(column.x - x) > fontSize * 0.75) {
            if (column && x > column.x) report.faults.push(`column at ${x} right of ${column.x}`);
            column = { x, text: '' };
            columns.push(column);
          }
          column.text += text.slice(i, i + size);
        }
        i += size;
      }
    }
    columns.forEach((column, index) => {
      if (index > 0 && closing.includes(column.text[0])) {
        report.faults.push(`column starts with ${column.text[0]}: ${column.text}`);
      }
      if (index < columns.length - 1 && opening.includes(column.text.at(-1))) {
        report.faults.push(`column ends with ${column.text.at(-1)}: ${column.text}`);
      }
    });
  }
  for (const ruby of document.querySelectorAll('main ruby')) {
    const rt = ruby.querySelector('rt').getBoundingClientRect();
    const baseBox = rect(ruby.firstChild, 0, ruby.firstChild.length);
    report.furigana.push({ base: ruby.firstChild.data, rtCentre: (rt.left + rt.right) / 2,
      baseCentre: (baseBox.left + baseBox.right) / 2, rtTop: rt.top, rtBottom: rt.bottom,
      baseTop: baseBox.top, baseBottom: baseBox.bottom });
  }
  for (const span of document.querySelectorAll('main .tcy')) {
    const box = span.getBoundingClientRect();
    report.upright.push({ text: span.textContent, combine: getComputedStyle(span).textCombineUpright,
      height: box.height / fontSize });
  }
  // A run of more digits lies sideways: it is longer than one cell.
  for (const p of paragraphs) {
    for (const n of p.childNodes) {
      const at = n.nodeType === 3 ? n.data.indexOf('2024') : -1;
      if (at >= 0) report.long.push(rect(n, at, at + 4).height / fontSize);
    }
  }
  const hr = document.querySelector('main hr.page-break');
  if (hr) {
    const box = hr.getBoundingClientRect();
    report.pageBreak = { left: box.left, right: box.right,
      before: hr.previousElementSibling.getBoundingClientRect().left,
      after: hr.nextElementSibling.getBoundingClientRect().right };
  }
  report.fontSize = fontSize;
  report.writingMode = getComputedStyle(document.documentElement).writingMode;
  report.scrollLeft = document.scrollingElement.scrollLeft;
  report.innerWidth = innerWidth;
  report.innerHeight = innerHeight;
  return report;
}

for (const viewport of SIZES) {
  for (const name of ['catm.htm', 'rainm.htm']) {
    test(`${name} at ${viewport.width}x${viewport.height} is set vertically`, { timeout: 60000 },
      async () => {
        const { context, page } = await open(name, viewport);
        try {
          const m = await page.evaluate(measure, { closing: CLOSING, opening: OPENING });
          assert.equal(m.writingMode, 'vertical-rl');
          assert.deepEqual(m.faults, []);
          // The page opens at the start of the text, at its right edge.
          assert.equal(m.scrollLeft, 0);
          assert.ok(m.paragraphs[0].right <= m.innerWidth && m.paragraphs[0].right > 0);
          // Columns run from right to left, each within the window's height.
          for (let i = 1; i < m.paragraphs.length; ++i) {
            assert.ok(m.paragraphs[i].right <= m.paragraphs[i - 1].left + 1,
              `paragraph ${i} is not left of the one before`);
          }
          for (const p of m.paragraphs) assert.ok(p.top >= 0 && p.bottom <= m.innerHeight);
          // Furigana stand to the right of their base, beside it.
          assert.ok(m.furigana.length >= 3);
          for (const f of m.furigana) {
            // The centre of the furigana lies right of the base's glyphs (half an em from its centre).
            assert.ok(f.rtCentre > f.baseCentre + m.fontSize / 2, `furigana of ${f.base} not to its right`);
            assert.ok(f.rtTop < f.baseBottom && f.rtBottom > f.baseTop,
              `furigana of ${f.base} not beside it`);
          }
          // One or two digits stand upright in one cell; four lie sideways.
          assert.ok(m.upright.length >= 1);
          for (const u of m.upright) {
            assert.equal(u.combine, 'all');
            assert.ok(u.height < 1.05, `${u.text} takes ${u.height} em of its column`);
          }
          for (const height of m.long) assert.ok(height > 1.5, `2024 takes ${height} em`);
          // The page break stands between the columns before and after it, and breaks a page
          // in print.
          assert.ok(m.pageBreak, 'no page break');
          assert.ok(m.pageBreak.left >= m.pageBreak.after - 1 && m.pageBreak.right <= m.pageBreak.before + 1);
          await page.emulateMedia({ media: 'print' });
          assert.equal(await page.$eval('hr.page-break', (hr) => getComputedStyle(hr).breakBefore),
            'page');
        } finally {
          await context.close();
        }
      });
  }
}

const left = (page) => page.evaluate(() => document.scrollingElement.scrollLeft);

// Runs action and hands check the page's scroll offset before and after it.
async function moved(page, action, check) {
  const from = await left(page);
  await action();
  await page.waitForFunction((start) => document.scrollingElement.scrollLeft !== start, from)
    .catch(() => {});
  check(await left(page), from);
}

// Columns as long as the window is high (at least 80 % of it, and inside it) where the settings
// leave them to the window; a CharsPerLine that the user set caps them. The same without script.
const COLUMNS = [
  { name: 'longm.htm', fills: true },
  { name: 'longm.htm', fills: true, options: { javaScriptEnabled: false } },
  { name: 'catm.htm', chars: 10 },
];
for (const viewport of SIZES) {
  for (const { name, fills, chars, options } of COLUMNS) {
    const script = options ? ' without script' : '';
    test(`${name} at ${viewport.width}x${viewport.height}${script}: column length, mincho`,
      { timeout: 60000 }, async () => {
        const { context, page } = await open(name, viewport, options);
        try {
          const m = await page.evaluate(() => {
            const boxes = [...document.querySelectorAll('main p')].map((p) => p.getBoundingClientRect());
            const root = document.scrollingElement;
            return { longest: Math.max(...boxes.map((b) => b.height)),
              top: Math.min(...boxes.map((b) => b.top)), bottom: Math.max(...boxes.map((b) => b.bottom)),
              fontSize: parseFloat(getComputedStyle(document.body).fontSize),
              overflowsDown: root.scrollHeight > root.clientHeight, innerHeight };
          });
          assert.ok(m.top >= 0 && m.bottom <= m.innerHeight, `columns leave the window: ${m.top}..${m.bottom}`);
          assert.ok(!m.overflowsDown, 'the page scrolls downwards');
          if (fills) {
            assert.ok(m.longest >= 0.8 * m.innerHeight,
              `columns ${m.longest} px long in a window ${m.innerHeight} px high`);
          } else {
            assert.ok(m.longest <= chars * m.fontSize + 1 && m.longest > (chars - 1) * m.fontSize,
              `columns ${m.longest / m.fontSize} characters long, not ${chars}`);
          }
          // The text is set in mincho, as the browser found it.
          const cdp = await context.newCDPSession(page);
          await cdp.send('DOM.enable');
          await cdp.send('CSS.enable');
          const { root } = await cdp.send('DOM.getDocument');
          const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: 'main p' });
          const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
          assert.ok(fonts.length > 0 && fonts.every((f) => /Serif|Mincho|明朝/.test(f.familyName)),
            `set in ${fonts.map((f) => f.familyName)}`);
        } finally {
          await context.close();
        }
      });
  }
}

// Forward is to the left: the wheel turned down and the keys that go on; back and to the ends
// with the others.
const READING = [['catm.htm', SIZES[1]], ['longm.htm', SIZES[0]], ['longm.htm', SIZES[1]]];
for (const [name, viewport] of READING) {
  test(`wheel and keys read ${name} on to the left at ${viewport.width}x${viewport.height}`,
    { timeout: 60000 }, async () => {
      const { context, page } = await open(name, viewport);
      try {
        const on = (now, from) => assert.ok(now < from, `${now} not left of ${from}`);
        const back = (now, from) => assert.ok(now > from, `${now} not right of ${from}`);
        await page.mouse.move(viewport.width / 2, viewport.height / 2);
        await moved(page, () => page.mouse.wheel(0, 300), on);
        await moved(page, () => page.keyboard.press('PageDown'), on);
        await moved(page, () => page.keyboard.press('ArrowDown'), on);
        await moved(page, () => page.keyboard.press('ArrowLeft'), on);
        await moved(page, () => page.keyboard.press('Space'), on);
        await moved(page, () => page.keyboard.press('ArrowRight'), back);
        await moved(page, () => page.keyboard.press('PageUp'), back);
        await moved(page, () => page.mouse.wheel(0, -100), back);
        await moved(page, () => page.keyboard.press('Home'), (now) => assert.equal(now, 0));
        await moved(page, () => page.keyboard.press('End'), on);
      } finally {
        await context.close();
      }
    });
}

// On a phone the page opens at the start of the text, and a swipe to the right reads on.
test('a swipe on a phone reads on to the left', { timeout: 60000 }, async () => {
  const { context, page } = await open('longm.htm', SIZES[1], { hasTouch: true, isMobile: true });
  try {
    assert.equal(await left(page), 0);
    const cdp = await context.newCDPSession(page);
    const touch = (type, x) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 400 }] });
    await moved(page, async () => {
      await touch('touchStart', 100);
      for (let x = 110; x <= 300; x += 10) await touch('touchMove', x);
      await touch('touchEnd');
    }, (now, from) => assert.ok(now < from - 100, `${now} not left of ${from}`));
  } finally {
    await context.close();
  }
});

// The place is kept in the browser: a reload, a later visit and a window of another size open
// the page where the reader left it, and no request leaves the page for it.
test('the reader\'s place outlives a reload', { timeout: 60000 }, async () => {
  const { context, page } = await open('longm.htm', SIZES[0]);
  try {
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    for (let i = 0; i < 3; ++i) await page.keyboard.press('PageDown');
    const place = await left(page);
    assert.ok(place < -SIZES[0].width, `only at ${place}`);
    await page.waitForFunction(() => Object.keys(localStorage).length === 1);
    await page.reload();
    assert.ok(Math.abs(await left(page) - place) <= 1, `reloaded at ${await left(page)}, not ${place}`);

    const later = await context.newPage();
    await later.goto(base + 'longm.htm');
    assert.ok(Math.abs(await left(later) - place) <= 1, `opened at ${await left(later)}, not ${place}`);
    // In a phone's window the same share of the text is gone by.
    const share = async (p) => p.evaluate(() => {
      const root = document.scrollingElement;
      return -root.scrollLeft / (root.scrollWidth - root.clientWidth);
    });
    const wide = await share(later);
    const phone = await browser.newContext({ viewport: SIZES[1],
      storageState: await context.storageState() });
    try {
      const narrow = await phone.newPage();
      await narrow.goto(base + 'longm.htm');
      assert.ok(Math.abs(await share(narrow) - wide) < 0.01,
        `${await share(narrow)} of the way, not ${wide}`);
    } finally {
      await phone.close();
    }
    // Another page keeps a place of its own.
    await later.goto(base + 'catm.htm');
    assert.equal(await left(later), 0);
    assert.deepEqual(requests.filter((url) => !url.endsWith('/longm.htm') && !url.endsWith('/catm.htm')),
      []);
  } finally {
    await context.close();
  }
});

test('with storage refused the page reads on and keeps no place', { timeout: 60000 }, async () => {
  const context = await browser.newContext({ viewport: SIZES[0] });
  context.setDefaultTimeout(STEP);
  try {
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('refused', 'SecurityError'); },
      });
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(base + 'longm.htm');
    await moved(page, () => page.keyboard.press('PageDown'),
      (now, from) => assert.ok(now < from, `${now} not left of ${from}`));
    const other = await context.newPage();
    await other.goto(base + 'longm.htm');
    assert.equal(await left(other), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The dispatch pages send a browser that writes vertically to the modern edition before any of
// the design's checks run: no window opens and no other page is reached.
for (const name of ['cat', 'paged']) {
  test(`the dispatch page ${name}.htm sends today's browser to ${name}m.htm`, { timeout: 60000 },
    async () => {
      const context = await browser.newContext();
      context.setDefaultTimeout(STEP);
      try {
        const page = await context.newPage();
        await page.goto(base + `${name}.htm`).catch(() => {});  // replaced while loading
        await page.waitForURL(base + `${name}m.htm`);
        await page.waitForLoadState();
        assert.equal(context.pages().length, 1);
        assert.equal(await page.locator('main').count(), 1);
      } finally {
        await context.close();
      }
    });
}

test('a browser that cannot write vertically goes on to the design\'s checks', { timeout: 60000 },
  async () => {
    const context = await browser.newContext();
    context.setDefaultTimeout(STEP);
    try {
      await context.addInitScript(() => {
        CSS.supports = () => false;
      });
      const page = await context.newPage();
      await page.goto(base + 'cat.htm');
      await page.waitForURL(base + 'cats.htm');
    } finally {
      await context.close();
    }
  });

test('html-validate finds no error in the modern editions', () => {
  const validate = join(here, 'node_modules', 'html-validate', 'bin', 'html-validate.mjs');
  execFileSync(process.execPath, [validate, '--config', join(here, '.htmlvalidate.json'),
    join(folder, 'catm.htm'), join(folder, 'rainm.htm'), join(folder, 'pagedm.htm'),
    join(folder, 'longm.htm')],
  { stdio: 'pipe' });
});
