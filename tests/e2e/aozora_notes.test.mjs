// Aozora Bunko's notes as a reader sees them in the modern edition, in headless Chromium (Debian's)
// driven by playwright-core: the geometry, not the pixels. Kanbun marks stand small below and left
// of their character, text at the foot ends at the foot of its column, furigana on the left stand
// left of their base, a split note is two lines within one column, an image stays inside the
// column area; html-validate finds no error.
//
// Needs the command line built (ZELVANE_CLI, default build/test/src/cli/zelvane) and
// /usr/bin/chromium (CHROMIUM to name another).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { here, source, cli, launchChromium } from './support.mjs';


let folder, browser;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'zelvane-notes-'));
  // The fixture, and an illustration larger than a column is long.
  writeFileSync(join(folder, 'notes.txt'), readFileSync(join(source, 'tests', 'epub',
    'aozora_notes.txt'), 'utf8') + '［＃「灯台」のキャプション付きの図（fig.png、横320×縦2400）入る］\n');
  writeFileSync(join(folder, 'fig.png'), Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJ'
    + 'AAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64'));
  execFileSync(cli, ['convert', 'notes.txt', 'notes.htm', '--modern', '-q'], { cwd: folder });
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// Boxes read in the page, as plain numbers.
function measure() {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  };
  // The box of the character right before element in its paragraph.
  const before = (element) => {
    const node = element.previousSibling;
    const range = document.createRange();
    range.setStart(node, node.data.length - 1);
    range.setEnd(node, node.data.length);
    return box(range);
  };
  const lines = (element) => {
    const xs = [];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      for (let i = 0; i < n.data.length; ++i) {
        const range = document.createRange();
        range.setStart(n, i);
        range.setEnd(n, i + 1);
        const r = range.getBoundingClientRect();
        xs.push(Math.round((r.left + r.right) / 2));
      }
    }
    return [...new Set(xs)].length;
  };
  const kaeriten = document.querySelector('.kaeriten');
  const okurigana = document.querySelector('.okurigana');
  const footLine = document.querySelector('p.foot');
  const footRest = document.querySelector('.foot-rest');
  const left = document.querySelector('ruby.left');
  const warichu = [...document.querySelectorAll('.warichu')];
  const paragraphOf = (element) => box(element.closest('p'));
  return {
    fontSize: parseFloat(getComputedStyle(document.querySelector('main')).fontSize),
    kaeriten: { mark: box(kaeriten), character: before(kaeriten) },
    okurigana: { mark: box(okurigana), character: before(okurigana) },
    footLine: { paragraph: box(footLine), text: box(footLine.firstChild.parentElement) },
    footLineEnd: (() => {
      const range = document.createRange();
      range.selectNodeContents(footLine);
      return box(range);
    })(),
    footRest: { rest: box(footRest), paragraph: paragraphOf(footRest) },
    leftRuby: { reading: box(left.querySelector(':scope > rt')),
      base: box(left.firstChild.nodeType === 3 ? (() => {
        const range = document.createRange();
        range.setStart(left.firstChild, 0);
        range.setEnd(left.firstChild, left.firstChild.length);
        return range;
      })() : left.firstChild) },
    warichu: warichu.map((w) => ({ lines: lines(w), box: box(w), paragraph: paragraphOf(w),
      character: before(w) })),
    image: (() => {
      const img = document.querySelector('main img');
      return { box: box(img), main: box(document.querySelector('main')), loaded: img.complete
        && img.naturalWidth > 0 };
    })(),
  };
}

test('notes of Aozora Bunko stand where a printed book sets them', { timeout: 60000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(join(folder, 'notesm.htm')).href);
    await page.evaluate(() => document.fonts.ready);
    const m = await page.evaluate(measure);
    const centre = (b) => (b.left + b.right) / 2;
    // 返り点: smaller, after its character, on the left half of the column.
    assert.ok(m.kaeriten.mark.top >= m.kaeriten.character.bottom - 1, 'kaeriten below');
    assert.ok(centre(m.kaeriten.mark) < centre(m.kaeriten.character), 'kaeriten on the left');
    assert.ok(m.kaeriten.mark.right - m.kaeriten.mark.left < m.fontSize * 0.8, 'kaeriten small');
    // 訓点送り仮名: on the right half.
    assert.ok(centre(m.okurigana.mark) > centre(m.okurigana.character), 'okurigana on the right');
    // 地付き: the line, and the rest of a line, end at the foot of the column.
    assert.ok(Math.abs(m.footLineEnd.bottom - m.footLine.paragraph.bottom) < m.fontSize * 0.5,
      `foot line ends at ${m.footLineEnd.bottom}, column at ${m.footLine.paragraph.bottom}`);
    assert.ok(Math.abs(m.footRest.rest.bottom - m.footRest.paragraph.bottom) < m.fontSize * 0.5,
      `rest ends at ${m.footRest.rest.bottom}, column at ${m.footRest.paragraph.bottom}`);
    assert.ok(m.footRest.rest.right > m.footRest.paragraph.right - m.fontSize * 1.5,
      'the rest stays in the line it began in');
    // Furigana on the left: beside the base's left edge.
    assert.ok(centre(m.leftRuby.reading) < m.leftRuby.base.left + 1,
      `left ruby left of its base: ${JSON.stringify(m.leftRuby)}`);
    // 割り注: two lines, inside the column of the text around it.
    for (const w of m.warichu) {
      assert.equal(w.lines, 2, 'a split note has two lines');
      assert.ok(w.box.left >= centre(w.character) - m.fontSize && w.box.right <=
        centre(w.character) + m.fontSize, 'the split note stays in its column');
    }
    assert.equal(m.warichu.length, 2);
    // The image: shown, and inside the column area however tall it was noted.
    assert.ok(m.image.loaded, 'the image was copied beside the page');
    assert.ok(m.image.box.top >= m.image.main.top - 1 && m.image.box.bottom <= m.image.main.bottom + 1,
      `image ${JSON.stringify(m.image.box)} outside the columns ${JSON.stringify(m.image.main)}`);
  } finally {
    await context.close();
  }
});

test('html-validate finds no error in the notes', () => {
  const validate = join(here, 'node_modules', 'html-validate', 'bin', 'html-validate.mjs');
  execFileSync(process.execPath, [validate, '--config', join(here, '.htmlvalidate.json'),
    join(folder, 'notesm.htm')], { stdio: 'pipe' });
});
