// A visitor's own art on the page: a dropped file opens as its page and
// several chosen files as a menu of them, both as the snapshot command
// shows the same files; files that make no issue get the messages the
// cellview command prints, and the running issue goes on; a file that is
// not art among others is listed and the others open; a dropped .zip
// opens as its art; a run of your
// own files starts again as it began; the built-in issue link comes back;
// the open page's SAUCE record shows on the caption line under the canvas.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  changingLines, compareUntilSame, framesPass, linesDifferingFrom, servedPageAndBrowser, settings, snapshotPng,
  startRealTimePage, tap, waitFor,
} from './browser.mjs';

const ART_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../fixtures/art');
const WIDE_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../fixtures/wide');
const ROW_PIXELS = 16; // a text row of 80x25
// Frames by which the snapshot has opened the files and drawn them whole.
const OPENED_FRAME = 80;
// The frames after a move of the bar or a return from a page in which the
// menu takes no key, and one more.
const MENU_REPEAT_FRAMES = 8;

const shared = servedPageAndBrowser();
let scratch; // a folder of files made for the tests

before(() => {
  scratch = mkdtempSync(path.join(tmpdir(), 'cellview-own-files-'));
});

after(() => {
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

const startPage = () => startRealTimePage(shared.chromium.browser, shared.server.url);

// The lines of the page's picture that differ from the picture `menu`,
// once they are no more than a bar's worth (the pulsing bar); null while
// the picture is not 720x400.
async function linesDifferingOnlyInABar(page, menu) {
  let differing;
  for (let looks = 0; looks < 140; ++looks) {
    differing = await linesDifferingFrom(page, menu);
    if (differing !== null && differing.length <= ROW_PIXELS) break;
    await framesPass(page, 1);
  }
  return differing;
}

// Drops files on the page's drop area as a browser does, with their bytes.
async function dropFiles(page, folder, names) {
  const files = names.map((name) => ({ name: name, bytes: readFileSync(path.join(folder, name)).toString('base64') }));
  await page.evaluate((dropped) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of dropped) {
      transfer.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
    }
    const area = document.getElementById('files');
    area.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
}

async function chooseFiles(page, folder, names) {
  const input = await page.$('#file-input');
  await input.uploadFile(...names.map((name) => path.join(folder, name)));
}

function messageShown(page) {
  return page.$eval('#messages', (area) => area.textContent);
}

// What a command prints on its standard error for the art files named,
// as paths from `folder`, when it is not given a terminal to show them in.
function commandSays(command, args, folder) {
  const run = spawnSync(command, args,
    { cwd: folder, encoding: 'utf8', timeout: 30000, stdio: ['ignore', 'ignore', 'pipe'] });
  return { status: run.status, said: run.stderr.trimEnd() };
}

test('a dropped .ans file opens as its page, as the snapshot shows it', async () => {
  const { page, said } = await startPage();
  await dropFiles(page, ART_DIR, ['sunset.ans']);
  const expected = snapshotPng('', OPENED_FRAME, { artFiles: ['sunset.ans'], artDir: ART_DIR });
  assert.deepEqual(await compareUntilSame(page, expected), { size: 'same', differing: 0, first: null });
  assert.deepEqual(await changingLines(page), [], 'a page, not a pulsing menu');
  assert.equal(await messageShown(page), '');
  assert.deepEqual(said, []);
  await page.close();
});

test('several chosen files open a menu of them, and Enter opens the one under the bar', async () => {
  const { page, said } = await startPage();
  const names = ['sunset.ans', 'bright_tiles.ans', 'note.nfo'];
  await chooseFiles(page, ART_DIR, names);
  const menu = snapshotPng('', OPENED_FRAME, { artFiles: names, artDir: ART_DIR });
  const differing = await linesDifferingOnlyInABar(page, menu);
  const bar = await changingLines(page);
  assert.ok(bar.length > 0 && bar.at(-1) - bar[0] < ROW_PIXELS, `the bar pulses on one row: ${bar}`);
  assert.notEqual(differing, null, 'the menu is 720x400');
  assert.ok(differing.every((line) => line >= bar[0] && line <= bar.at(-1)),
    `the menu differs from the snapshot on lines ${differing[0]}-${differing.at(-1)}, not only in the bar`);

  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  const second = snapshotPng('Down@10 Enter@30', OPENED_FRAME + 30, { artFiles: names, artDir: ART_DIR });
  assert.deepEqual(await compareUntilSame(page, second), { size: 'same', differing: 0, first: null },
    'the second file opens');
  assert.deepEqual(said, []);
  await page.close();
});

test('files that make no issue get the messages cellview prints, and the issue shown goes on', async () => {
  writeFileSync(path.join(scratch, 'not_art.ans'),
    Buffer.concat([Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'), Buffer.alloc(64)]));
  writeFileSync(path.join(scratch, 'empty.ans'), Buffer.alloc(0));
  const { page, said } = await startPage();
  const barTop = (await changingLines(page))[0];
  for (const names of [['not_art.ans'], ['empty.ans', 'not_art.ans']]) {
    const viewer = commandSays(settings.viewer, names, scratch);
    assert.equal(viewer.status, 2, `cellview refuses ${names}`);
    await page.evaluate(() => { document.getElementById('messages').textContent = ''; });
    await dropFiles(page, scratch, names);
    await waitFor(page, 'the messages', `document.getElementById('messages').textContent !== ''`);
    assert.equal(await messageShown(page), viewer.said);
    assert.equal((await changingLines(page))[0], barTop, 'the built-in menu still pulses, its bar where it was');
  }
  assert.deepEqual(said, []);
  await page.close();
});

test('one odd file among art is listed in the messages and the rest opens, as the snapshot shows it', async () => {
  writeFileSync(path.join(scratch, 'tune.ans'),
    Buffer.concat([Buffer.alloc(1080, 0x20), Buffer.from('M.K.'), Buffer.alloc(64)]));
  writeFileSync(path.join(scratch, 'sunset.ans'), readFileSync(path.join(ART_DIR, 'sunset.ans')));
  const names = ['sunset.ans', 'tune.ans'];
  const { page, said } = await startPage();
  await dropFiles(page, scratch, names);
  const picture = path.join(scratch, 'odd.png');
  const snapshot = commandSays(settings.snapshot, ['--frame', '2', '--png', picture, ...names], scratch);
  assert.equal(snapshot.status, 0);
  const messages = snapshot.said.replace(/^snapshot: /gm, 'cellview: ');
  assert.equal(messages, 'cellview: tune.ans: is a MOD music module');
  await waitFor(page, 'the messages', `document.getElementById('messages').textContent !== ''`);
  assert.equal(await messageShown(page), messages);
  const menu = snapshotPng('', OPENED_FRAME, { artFiles: names, artDir: scratch });
  const differing = await linesDifferingOnlyInABar(page, menu);
  assert.notEqual(differing, null, 'the menu is 720x400');
  assert.ok(differing.length <= ROW_PIXELS, 'the menu of the art that opens, but for its pulsing bar');
  assert.deepEqual(said, []);
  await page.close();
});

// Files of 1 GB and of 700 MB, made in the page from one shared block so
// that they take no such memory: refused by their size before they are
// read, in cellview's words, and the issue shown goes on.
test('files too large to be art are refused by their size, as cellview refuses them', async () => {
  const { page, said } = await startPage();
  const barTop = (await changingLines(page))[0];
  const oneGigabyte = [['huge.ans', 64]];
  const threeOf700Megabytes = [['big1.ans', 44], ['big2.ans', 44], ['big3.ans', 44]];
  for (const dropped of [oneGigabyte, threeOf700Megabytes]) {
    for (const [name, blocks] of dropped) {
      writeFileSync(path.join(scratch, name), Buffer.alloc(0));
      truncateSync(path.join(scratch, name), blocks * 16 * 1024 * 1024);
    }
    const viewer = commandSays(settings.viewer, dropped.map(([name]) => name), scratch);
    assert.equal(viewer.status, 2, `cellview refuses ${dropped}`);
    await page.evaluate(() => { document.getElementById('messages').textContent = ''; });
    await page.evaluate((files) => {
      const block = new Blob([new Uint8Array(16 * 1024 * 1024)]);
      const transfer = new DataTransfer();
      for (const [name, blocks] of files) transfer.items.add(new File(Array(blocks).fill(block), name));
      const area = document.getElementById('files');
      area.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, dropped);
    await waitFor(page, 'the refusal', `document.getElementById('messages').textContent !== ''`);
    assert.equal(await messageShown(page), viewer.said);
    assert.equal((await changingLines(page))[0], barTop, 'the built-in menu still pulses, its bar where it was');
  }
  assert.deepEqual(said, []);
  await page.close();
});

test('a dropped .zip opens as a menu of its art, as the snapshot shows the same pack', async () => {
  // The pack is made by Python's zipfile, a writer other than the page's reader.
  const made = spawnSync('python3', ['-c', `
import sys, zipfile
art = sys.argv[1]
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('FILE_ID.DIZ', 'Our own pack\\r\\nof test art\\r\\n')
    z.write(art + '/sunset.ans', 'art/sunset.ans')
    z.write(art + '/note.nfo', 'note.nfo')
    z.writestr('picture.ans', b'\\x89PNG\\r\\n\\x1a\\n' + bytes(32))
    z.writestr('readme.md', 'not art, not listed')
`, ART_DIR, path.join(scratch, 'pack.zip')], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const { page, said } = await startPage();
  await dropFiles(page, scratch, ['pack.zip']);
  const picture = path.join(scratch, 'pack.png');
  const snapshot = commandSays(settings.snapshot, ['--frame', '2', '--png', picture, 'pack.zip'], scratch);
  assert.equal(snapshot.status, 0);
  const messages = snapshot.said.replace(/^snapshot: /gm, 'cellview: ');
  assert.equal(messages, 'cellview: pack.zip/picture.ans: is a PNG image');
  await waitFor(page, 'the messages', `document.getElementById('messages').textContent !== ''`);
  assert.equal(await messageShown(page), messages);
  const menu = snapshotPng('', OPENED_FRAME, { artFiles: ['pack.zip'], artDir: scratch });
  const differing = await linesDifferingOnlyInABar(page, menu);
  assert.notEqual(differing, null, 'the menu is 720x400');
  assert.ok(differing.length <= ROW_PIXELS, `the pack's menu, but for its pulsing bar: ${differing.length} lines differ`);
  assert.deepEqual(said, []);
  await page.close();
});

// Twenty files of 15 MiB, each small enough to be art: more than the page
// reads at once, which it says before it reads any.
test('more files together than the page holds at once are refused with their size', async () => {
  const { page, said } = await startPage();
  const barTop = (await changingLines(page))[0];
  await page.evaluate(() => {
    const block = new Blob([new Uint8Array(15 * 1024 * 1024)]);
    const transfer = new DataTransfer();
    for (let i = 0; i < 20; ++i) transfer.items.add(new File([block], `part${i}.ans`));
    const area = document.getElementById('files');
    area.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  });
  await waitFor(page, 'the refusal', `document.getElementById('messages').textContent !== ''`);
  assert.equal(await messageShown(page),
    'cellview: the files take 300 MiB together; the page reads at most 256 MiB of files at once');
  assert.equal((await changingLines(page))[0], barTop, 'the built-in menu still pulses, its bar where it was');
  assert.deepEqual(said, []);
  await page.close();
});

test('the warnings of files that open are shown as cellview words them', async () => {
  const { page, said } = await startPage();
  await dropFiles(page, WIDE_DIR, ['rows_80.bin']);
  const picture = path.join(scratch, 'warned.png');
  const snapshot = commandSays(settings.snapshot, ['--frame', '2', '--png', picture, 'rows_80.bin'], WIDE_DIR);
  assert.equal(snapshot.status, 0);
  const warnings = snapshot.said.replace(/^snapshot: /gm, 'cellview: ');
  assert.match(warnings, /^cellview: rows_80\.bin: read 160 columns wide, it looks like 80 columns: try --width 80/);
  await waitFor(page, 'the warnings', `document.getElementById('messages').textContent !== ''`);
  assert.equal(await messageShown(page), warnings);
  const expected = snapshotPng('', OPENED_FRAME, { artFiles: ['rows_80.bin'], artDir: WIDE_DIR });
  assert.deepEqual(await compareUntilSame(page, expected), { size: 'same', differing: 0, first: null },
    'the page opens');
  assert.deepEqual(said, []);
  await page.close();
});

test('Esc back from your own page and Esc on its menu end the run, and a key opens the same files again', async () => {
  const { page, said } = await startPage();
  await dropFiles(page, ART_DIR, ['sunset.ans']);
  const art = snapshotPng('', OPENED_FRAME, { artFiles: ['sunset.ans'], artDir: ART_DIR });
  assert.equal((await compareUntilSame(page, art)).differing, 0);
  await tap(page, 'Escape');
  await tap(page, 'Escape');
  await waitFor(page, 'the end', `document.getElementById('messages').textContent.includes('has ended')`);
  await tap(page, 'Space');
  assert.deepEqual(await compareUntilSame(page, art), { size: 'same', differing: 0, first: null });
  assert.deepEqual(said, []);
  await page.close();
});

test('the built-in issue link comes back from your own art', async () => {
  const { page, said } = await startPage();
  const builtIn = await changingLines(page);
  assert.ok(builtIn.length > 0, 'the built-in menu pulses');
  await dropFiles(page, ART_DIR, ['sunset.ans']);
  const art = snapshotPng('', OPENED_FRAME, { artFiles: ['sunset.ans'], artDir: ART_DIR });
  assert.equal((await compareUntilSame(page, art)).differing, 0);
  // The art's run is past the frames a new run starts at.
  await waitFor(page, 'the art shown a while', `Number(document.getElementById('screen').dataset.frame) > 60`);
  await page.click('#issue-link');
  await waitFor(page, 'a new run', `Number(document.getElementById('screen').dataset.frame) < 40`);
  const bar = await changingLines(page);
  assert.equal(bar[0], builtIn[0], 'the built-in menu pulses, its bar on the first entry');
  const differing = await linesDifferingFrom(page, snapshotPng('', OPENED_FRAME));
  assert.notEqual(differing, null, 'the built-in menu is 720x400');
  assert.ok(differing.every((line) => line >= bar[0] && line <= bar.at(-1)), 'the built-in menu, outside the bar');
  assert.equal(await page.evaluate(() => location.hash), '#issue');
  assert.deepEqual(said, []);
  await page.close();
});

// A page in the ROM's 8x14 font (SAUCE font IBM EGA), 8-dot letters and
// the stretched pixels of a CRT: the canvas is 640 dots wide, drawn in
// that font as snapshot draws it, and shown at 4:3 from the start.
test('an 8-dot page in the EGA font drawn for a CRT shows 640 wide at 4:3, as snapshot draws it', async () => {
  const rows = [];
  for (let row = 0; row < 30; ++row) rows.push(`\x1b[1;3${1 + (row % 7)}m` + `EGA row ${row} `.repeat(5));
  const record = Buffer.alloc(128);
  record.write('SAUCE00', 0, 'latin1');
  record.write('A CRT page', 7, 'latin1');
  record[94] = 1;
  record[95] = 1;
  record[96] = 80;
  record[105] = 0x02 | 0x08; // 8-dot letters, legacy aspect
  record.write('IBM EGA', 106, 'latin1');
  writeFileSync(path.join(scratch, 'crt.ans'),
    Buffer.concat([Buffer.from(rows.join('\r\n'), 'latin1'), Buffer.from([0x1a]), record]));
  const { page, said } = await startPage();
  assert.equal(await page.$eval('#aspect', (box) => box.checked), false, 'square pixels for the built-in issue');
  await dropFiles(page, scratch, ['crt.ans']);
  const expected = snapshotPng('', OPENED_FRAME, { artFiles: ['crt.ans'], artDir: scratch });
  assert.deepEqual(await compareUntilSame(page, expected), { size: 'same', differing: 0, first: null });
  const shown = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    return { width: screen.width, height: screen.height, aspect: document.getElementById('aspect').checked,
      styleWidth: parseFloat(screen.style.width), styleHeight: parseFloat(screen.style.height) };
  });
  assert.equal(shown.width, 640);
  assert.equal(shown.height, 392, '28 rows of 14 lines');
  assert.equal(shown.aspect, true);
  assert.equal(shown.styleWidth % 640, 0, 'each dot a whole number of the page\'s pixels wide');
  assert.equal(shown.styleHeight * 4, shown.styleWidth * 3, 'at 4:3');
  assert.deepEqual(said, []);
  await page.close();
});

// A file of art with a SAUCE record of our own, whose title is written as
// markup: the page would make elements of it if it took it for HTML.
function captionedArt(name, title) {
  const record = Buffer.alloc(128, 0x20);
  record.write('SAUCE00', 0, 'latin1');
  record.write(title, 7, 'latin1');
  record.write('Painter', 42, 'latin1');
  record.write('Our group', 62, 'latin1');
  record.write('20261224', 82, 'latin1');
  record.fill(0, 90);
  record[94] = 1;
  record[95] = 1;
  writeFileSync(path.join(scratch, name),
    Buffer.concat([Buffer.from('\x1b[1;32mCaptioned art\r\n', 'latin1'), Buffer.from([0x1a]), record]));
}

function captionShown(page) {
  return page.$eval('#caption', (line) => ({ text: line.textContent, elements: line.children.length }));
}

test('the caption line under the canvas says the open page\'s SAUCE record, and nothing on the menu', async () => {
  captionedArt('a_captioned.ans', '<b>Sunset</b> & co');
  writeFileSync(path.join(scratch, 'b_plain.asc'), 'Plain art\r\n');
  const names = ['a_captioned.ans', 'b_plain.asc'];
  const caption = '<b>Sunset</b> & co - Painter, Our group, 2026-12-24';
  const { page, said } = await startPage();
  assert.deepEqual(await captionShown(page), { text: '', elements: 0 }, 'nothing on the built-in menu');
  await dropFiles(page, scratch, names);
  const menu = snapshotPng('', OPENED_FRAME, { artFiles: names, artDir: scratch });
  const menuShown = async (what) => {
    const differing = await linesDifferingOnlyInABar(page, menu);
    assert.ok(differing !== null && differing.length <= ROW_PIXELS, what);
  };
  await menuShown('the menu of the files is shown');
  assert.deepEqual(await captionShown(page), { text: '', elements: 0 }, 'nothing on their menu');

  await tap(page, 'Enter');
  await waitFor(page, 'the caption', `document.getElementById('caption').textContent !== ''`);
  assert.deepEqual(await captionShown(page), { text: caption, elements: 0 }, 'the record as text, not markup');

  await tap(page, 'Escape');
  await waitFor(page, 'the caption gone', `document.getElementById('caption').textContent === ''`);
  await menuShown('back on the menu');
  // Back from a page, the menu takes no key for its repeat delay.
  await framesPass(page, MENU_REPEAT_FRAMES);
  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  const plain = snapshotPng('Down@10 Enter@30', OPENED_FRAME + 30, { artFiles: names, artDir: scratch });
  assert.deepEqual(await compareUntilSame(page, plain), { size: 'same', differing: 0, first: null },
    'the page without a record opens');
  assert.deepEqual(await captionShown(page), { text: '', elements: 0 }, 'nothing for a page without a record');
  assert.deepEqual(said, []);
  await page.close();
});
