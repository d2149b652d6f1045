// The EPUB book as a reading engine shows it: foliate-js (from npm) in headless Chromium (Debian's),
// driven by playwright-core. A novel and a collection of short poems, each in Aozora Bunko's
// notation, are converted with --epub and opened by foliate-js from 127.0.0.1 (its modules do not
// load from file://). The book must progress right to left, its text sections be set vertical-rl
// with furigana to the right of their base, every page turned to from the cover to the end must
// show text or an image, the contents must be the headings of the text in order, and the title
// page must follow the cover.
//
// Needs the command line built (ZELVANE_CLI, default build/test/src/cli/zelvane) and
// /usr/bin/chromium (CHROMIUM to name another).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { here, cli, launchChromium, serve } from './support.mjs';

const engine = join(here, 'node_modules', 'foliate-js');
const STEP = 20000;  // the longest wait for one page turn or one book to open

const SIZES = [{ width: 1280, height: 800 }, { width: 390, height: 844 }];
const TITLE = '灯台守の手帖';
const AUTHOR = '水無月透';

// Enough text that each chapter takes several pages at either size.
function novel() {
  const sentences = ['岬の｜灯台《とうだい》は、夜ごとに沖へ光を投げる。',
    '守り人は古い漢字《かんじ》で手帖を書いた。', '波は岩を打ち、風は窓を鳴らした。',
    '油の匂いが階段の下まで降りてきた。', '遠い船の灯が一つ、また一つと消えていった。'];
  const paragraph = (k) => '　' + Array.from({ length: 6 },
    (_, i) => sentences[(k + i) % sentences.length]).join('');
  const lines = [TITLE, AUTHOR, '', '［＃大見出し］一［＃大見出し終わり］', ''];
  for (let k = 0; k < 8; ++k) lines.push(paragraph(k));
  lines.push('［＃中見出し］灯の回る夜［＃中見出し終わり］', '',
    '　灯《ひ》は毎晩、沖へ向かって回る。［＃「沖へ向かって回る」に傍点］');
  for (let k = 0; k < 6; ++k) lines.push(paragraph(k + 2));
  lines.push('［＃改ページ］', '［＃大見出し］二［＃大見出し終わり］', '');
  for (let k = 0; k < 8; ++k) lines.push(paragraph(k + 3));
  lines.push('［＃中見出し］嵐の朝［＃中見出し終わり］', '');
  for (let k = 0; k < 5; ++k) lines.push(paragraph(k + 1));
  return lines.join('\n') + '\n';
}

// Each poem on a page of its own, blank lines around its title and after it: such pages once
// came out blank.
function poems() {
  const lines = ['詩集　潮騒', AUTHOR, ''];
  for (let n = 1; n <= 16; ++n) {
    lines.push('［＃改ページ］', '', `［＃中見出し］詩　その${n}［＃中見出し終わり］`, '', '',
      '　波の音は', '　灯を消さず', `　${n}つめの夜を数える`, '', '');
  }
  return lines.join('\n') + '\n';
}

const BOOKS = {
  novel: { text: novel(), title: TITLE },
  poems: { text: poems(), title: '詩集　潮騒' },
};

// The reader: foliate-view opens a book fetched from this server, as a reading application would.
const READER = `<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>reader</title>
<style>html, body { margin: 0; height: 100%; } foliate-view { display: block; height: 100%; }</style>
<script type="module">
import './foliate-js/view.js';
window.openBook = async (name) => {
  const response = await fetch(name);
  const file = new File([await response.blob()], name, { type: 'application/epub+zip' });
  const view = document.createElement('foliate-view');
  document.body.append(view);
  await view.open(file);
  window.view = view;
};
</script></head><body></body></html>`;

const TYPES = { '.js': 'text/javascript', '.epub': 'application/epub+zip' };

let folder, server, browser, base;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'zelvane-reader-'));
  for (const [name, { text }] of Object.entries(BOOKS)) {
    writeFileSync(join(folder, `${name}.txt`), text);
    execFileSync(cli, ['convert', `${name}.txt`, `${name}.htm`, '--epub', '-q'], { cwd: folder });
  }
  server = await serve(folder, (file) => TYPES[extname(file)],
    { pages: { '/reader.html': READER }, mounts: { '/foliate-js/': engine } });
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

async function openBook(name, viewport) {
  const context = await browser.newContext({ viewport });
  context.setDefaultTimeout(STEP);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(base + 'reader.html');
  await page.waitForFunction(() => typeof window.openBook === 'function');
  await page.evaluate((file) => window.openBook(file), `${name}.epub`);
  return { context, page, errors };
}

// What the book says of itself, read from its documents as foliate-js parsed them.
async function describe() {
  const { book } = window.view;
  const docs = await Promise.all(book.sections.map((s) => s.createDocument()));
  const EPUB = 'http://www.idpf.org/2007/ops';
  const isToc = (nav) => (nav.getAttributeNS(EPUB, 'type') || '').split(/\s+/).includes('toc');
  const navIndex = docs.findIndex((doc) => [...doc.querySelectorAll('nav')].some(isToc));
  // Entries hidden in the navigation document are there for other readers, not for the eye.
  const hidden = new Set();
  if (navIndex >= 0) {
    const nav = [...docs[navIndex].querySelectorAll('nav')].find(isToc);
    for (const a of nav.querySelectorAll('li[hidden] a[href]')) {
      hidden.add(decodeURI(book.sections[navIndex].resolveHref(a.getAttribute('href'))));
    }
  }
  const toc = [];
  const flatten = (items) => {
    for (const item of items || []) {
      if (hidden.has(item.href)) continue;
      toc.push(item.label.trim());
      flatten(item.subitems);
    }
  };
  flatten(book.toc);
  const landmark = (type) => {
    const mark = (book.landmarks || []).find((m) => (m.type || []).includes(type));
    return mark ? book.resolveHref(mark.href)?.index ?? -1 : -1;
  };
  const text = (doc) => (doc.body?.textContent || '').replace(/\s+/g, '');
  return {
    dir: book.dir,
    toc,
    bodymatter: landmark('bodymatter'),
    cover: landmark('cover'),
    sections: book.sections.map((s, i) => ({
      id: s.id, linear: s.linear, text: text(docs[i]),
      images: docs[i].querySelectorAll('img, svg, image').length,
      headings: [...docs[i].querySelectorAll('h1, h2, h3')].map((h) => h.textContent.trim()),
    })),
  };
}

// Turns every page from the first on, and tells for each what shows on it; for each section, the
// writing mode of its root and body, and where the first furigana stands beside its base.
async function walk() {
  const view = window.view;
  const renderer = view.renderer;
  const frames = () => new Promise((resolve) => requestAnimationFrame(() =>
    requestAnimationFrame(resolve)));
  const relocated = () => new Promise((resolve) => {
    const timer = setTimeout(resolve, 20000);
    view.addEventListener('relocate', () => { clearTimeout(timer); resolve(); }, { once: true });
  });
  const turn = async (how) => {
    const moved = relocated();
    await how();
    await moved;
    const { doc } = renderer.getContents()[0];
    await doc.fonts.ready;
    await frames();
  };
  const box = (r) => ({ left: r.left, right: r.right, top: r.top, bottom: r.bottom });
  // The window onto the book is the paginator's container, the iframe's grandparent.
  const look = () => {
    const { doc, index } = renderer.getContents()[0];
    const frame = doc.defaultView.frameElement;
    const window_ = frame.parentElement.parentElement.getBoundingClientRect();
    const at = frame.getBoundingClientRect();
    const area = { left: window_.left - at.left, right: window_.right - at.left,
      top: window_.top - at.top, bottom: window_.bottom - at.top };
    const meets = (r) => r.width > 0 && r.height > 0 && r.right > area.left + 1
      && r.left < area.right - 1 && r.bottom > area.top + 1 && r.top < area.bottom - 1;
    let shown = '';
    const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (!n.data.trim()) continue;
      const style = doc.defaultView.getComputedStyle(n.parentElement);
      if (style.visibility !== 'visible' || style.opacity === '0') continue;
      const range = doc.createRange();
      range.selectNodeContents(n);
      if ([...range.getClientRects()].some(meets)) shown += n.data.trim();
    }
    // An image that is fitted inside its box draws only part of it.
    const drawn = (e) => {
      const r = e.getBoundingClientRect();
      const fit = doc.defaultView.getComputedStyle(e).objectFit;
      if (e.localName !== 'img' || !e.naturalWidth || !e.naturalHeight
        || (fit !== 'contain' && fit !== 'scale-down')) return r;
      const scale = Math.min(r.width / e.naturalWidth, r.height / e.naturalHeight,
        fit === 'scale-down' ? 1 : Infinity);
      const width = e.naturalWidth * scale, height = e.naturalHeight * scale;
      const left = r.left + (r.width - width) / 2, top = r.top + (r.height - height) / 2;
      return { left, right: left + width, top, bottom: top + height, width, height };
    };
    const images = [...doc.querySelectorAll('img, svg, image, video')]
      .filter((e) => meets(drawn(e))).length;
    return { index, page: renderer.page, pages: renderer.pages, shown: shown.slice(0, 24), images };
  };
  const seen = new Map();
  const section = () => {
    const { doc, index } = renderer.getContents()[0];
    if (seen.has(index)) return;
    const style = (e) => doc.defaultView.getComputedStyle(e).writingMode;
    const entry = { index, html: style(doc.documentElement), body: style(doc.body) };
    const ruby = [...doc.querySelectorAll('ruby')].find((r) => r.querySelector('rt'));
    if (ruby) {
      const range = doc.createRange();
      const first = [...ruby.childNodes].find((n) => n.nodeType === 3 && n.data.trim());
      range.selectNodeContents(first);
      entry.ruby = { base: first.data, baseBox: box(range.getBoundingClientRect()),
        rtBox: box(ruby.querySelector('rt').getBoundingClientRect()),
        fontSize: parseFloat(doc.defaultView.getComputedStyle(ruby).fontSize) };
    }
    seen.set(index, entry);
  };
  const pages = [];
  await turn(() => view.init({}));
  for (let step = 0; step < 400; ++step) {
    section();
    const last = pages.at(-1);
    const now = look();
    // A turn that leaves the reader where it was would loop to the end of the steps.
    if (last && last.index === now.index && last.page === now.page) break;
    pages.push(now);
    if (renderer.atEnd) break;
    await turn(() => view.next());
  }
  return { pages, sections: [...seen.values()], atEnd: renderer.atEnd };
}

// Each book is opened and read through once at each size; the checks below share what was seen.
const readings = new Map();
function reading(name, viewport) {
  const key = `${name} ${viewport.width}x${viewport.height}`;
  if (!readings.has(key)) {
    readings.set(key, (async () => {
      const { context, page, errors } = await openBook(name, viewport);
      try {
        const book = await page.evaluate(describe);
        const result = await page.evaluate(walk);
        return { where: `${name} at ${viewport.width}x${viewport.height}`, book, ...result, errors };
      } finally {
        await context.close();
      }
    })());
  }
  return readings.get(key);
}

for (const name of Object.keys(BOOKS)) {
  const furigana = name === 'novel' ? ', furigana on the right' : '';
  test(`${name}: right to left, vertical-rl${furigana}`, { timeout: 120000 }, async () => {
    for (const viewport of SIZES) {
      const { where, book, pages, sections, atEnd, errors } = await reading(name, viewport);
      assert.deepEqual(errors, [], `${where}: errors in the page`);
      assert.equal(book.dir, 'rtl', `${where}: page progression`);
      assert.ok(atEnd, `${where}: the last page was not reached`);
      const linear = book.sections.filter((s) => s.linear !== 'no').length;
      assert.equal(new Set(pages.map((p) => p.index)).size, linear,
        `${where}: not every section was shown`);
      // The text sections: vertical-rl on the root and the body alike.
      assert.ok(book.bodymatter >= 0, `${where}: no bodymatter landmark`);
      const text = sections.filter((s) => s.index >= book.bodymatter);
      assert.equal(text.length, book.sections.length - book.bodymatter);
      for (const s of text) {
        assert.equal(s.html, 'vertical-rl', `${where}: html of ${book.sections[s.index].id}`);
        assert.equal(s.body, 'vertical-rl', `${where}: body of ${book.sections[s.index].id}`);
      }
      if (name !== 'novel') continue;
      // Several pages of text, and furigana right of their base, along it.
      assert.ok(pages.filter((p) => p.index >= book.bodymatter).length >= 4,
        `${where}: the text takes under four pages`);
      const rubies = text.filter((s) => s.ruby).map((s) => s.ruby);
      assert.ok(rubies.length > 0, `${where}: no furigana`);
      for (const { base, baseBox, rtBox, fontSize } of rubies) {
        const centre = (b) => (b.left + b.right) / 2;
        assert.ok(centre(rtBox) > centre(baseBox) + fontSize / 2,
          `${where}: furigana of ${base} not to its right`);
        assert.ok(rtBox.top < baseBox.bottom && rtBox.bottom > baseBox.top,
          `${where}: furigana of ${base} not beside it`);
      }
    }
  });

  // A cover or title page sized to the window, not to the reader's page, leaves blank pages.
  test(`${name}: every page turned to shows text or an image`,
    { timeout: 120000 }, async () => {
      for (const viewport of SIZES) {
        const { where, book, pages } = await reading(name, viewport);
        for (const p of pages) {
          assert.ok(p.shown || p.images, `${where}: page ${p.page} of ${p.pages - 2} of `
            + `${book.sections[p.index].id} shows nothing`);
        }
      }
    });

  // The header is on the title page, not again in the text nor in the contents.
  test(`${name}: the contents are the headings of the text, in order`,
    { timeout: 60000 }, async () => {
      const { book } = await reading(name, SIZES[0]);
      assert.ok(book.bodymatter >= 0, 'no bodymatter landmark');
      const headings = book.sections.slice(book.bodymatter)
        .filter((s) => s.linear !== 'no').flatMap((s) => s.headings);
      assert.ok(headings.length >= (name === 'novel' ? 4 : 16), `headings: ${headings}`);
      assert.deepEqual(book.toc, headings);
    });

  test(`${name}: the title page follows the cover`, { timeout: 60000 }, async () => {
    const { book } = await reading(name, SIZES[0]);
    const order = book.sections.filter((s) => s.linear !== 'no');
    assert.ok(order.length >= 3);
    assert.equal(book.sections[book.cover]?.id, order[0].id, 'the cover comes first');
    assert.ok(order[0].images > 0, 'the cover shows an image');
    assert.match(order[1].id, /(^|\/)xhtml\/title\.xhtml$/);
    assert.ok(order[1].text.includes(BOOKS[name].title.replace(/\s+/g, '')),
      `title page: ${order[1].text}`);
    assert.ok(order[1].text.includes(AUTHOR), `title page: ${order[1].text}`);
  });
}
