// The page's still mode, index.html?frame=N&keys=SCRIPT, shows the same
// picture as the snapshot command for the same frame and keys, pixel for
// pixel, at scale 1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { comparePng, openPage, servedPageAndBrowser, snapshotPng, waitFor } from './browser.mjs';

const shared = servedPageAndBrowser();

const cases = [
  { name: 'the menu with the bar pulsing', keys: '', frame: 130 },
  { name: 'the tutorial in mid-scroll', keys: 'Down@10 Down@20 Enter@30 +Down@50', frame: 91 },
  { name: 'the entry shown in 80x50 text', keys: 'End@10 Up@20 Enter@30', frame: 60 },
];

for (const { name, keys, frame } of cases) {
  test(`still frame of ${name} equals the snapshot`, async () => {
    const url = `${shared.server.url}index.html?frame=${frame}&keys=${encodeURIComponent(keys)}`;
    const { page, said } = await openPage(shared.chromium.browser, url);
    await waitFor(page, `frame ${frame} shown`, `document.getElementById('screen').dataset.frame === '${frame}'`);
    const box = await page.$eval('#screen', (screen) => {
      const rect = screen.getBoundingClientRect();
      return `${rect.width}x${rect.height}`;
    });
    assert.equal(box, '720x400', 'the canvas is at scale 1');
    const compared = await comparePng(page, snapshotPng(keys, frame));
    assert.deepEqual(compared, { size: 'same', differing: 0, first: null });
    assert.deepEqual(said, []);
    await page.close();
  });
}

test('a bad key script is named on the page and nothing is shown', async () => {
  const { page, said } = await openPage(shared.chromium.browser, `${shared.server.url}index.html?frame=20&keys=Bogus@3`);
  await waitFor(page, 'the message', `document.getElementById('messages').textContent !== ''`);
  const message = await page.$eval('#messages', (area) => area.textContent);
  assert.match(message, /^bad key script: .*Bogus/);
  assert.equal(await page.$eval('#screen', (screen) => screen.dataset.frame), undefined);
  assert.deepEqual(said, []);
  await page.close();
});

test('a frame out of the snapshot command\'s range is refused at once, with a message', async () => {
  for (const frame of ['20000000', '1000001', '0', '99999999999', 'many']) {
    const { page, said } = await openPage(shared.chromium.browser, `${shared.server.url}index.html?frame=${frame}`);
    await waitFor(page, 'the message', `document.getElementById('messages').textContent !== ''`);
    const message = await page.$eval('#messages', (area) => area.textContent);
    assert.equal(message, 'the frame must be a whole number from 1 to 1000000', `frame=${frame}`);
    assert.equal(await page.$eval('#screen', (screen) => screen.dataset.frame), undefined);
    assert.deepEqual(said, []);
    await page.close();
  }
});

test('a run that ends before the frame says when it ended', async () => {
  const { page, said } = await openPage(shared.chromium.browser, `${shared.server.url}index.html?frame=200&keys=Esc@10`);
  await waitFor(page, 'the message', `document.getElementById('messages').textContent !== ''`);
  const message = await page.$eval('#messages', (area) => area.textContent);
  assert.match(message, /^the program ended at frame \d+, before frame 200$/);
  assert.deepEqual(said, []);
  await page.close();
});

test('the page is its four files, under 400 KB gzipped, and asks for nothing else', async () => {
  // jszip.js is Debian's JSZip, which opens a dropped .zip.
  const files = ['index.html', 'cellview.js', 'cellview.wasm', 'jszip.js'];
  const gzipped = files.reduce(
    (sum, file) => sum + gzipSync(readFileSync(path.join(process.env.CELLVIEW_WEB_DIR, file)), { level: 9 }).length, 0);
  assert.ok(gzipped < 400 * 1024, `${gzipped} bytes gzipped`);
  const { page, fetched } = await openPage(shared.chromium.browser, `${shared.server.url}index.html?frame=30`);
  await waitFor(page, 'frame 30 shown', `document.getElementById('screen').dataset.frame === '30'`);
  const addresses = fetched.map((address) => new URL(address)).map((url) => url.origin + url.pathname);
  assert.deepEqual(addresses.sort(), files.map((file) => shared.server.url + file).sort());
  await page.close();
});
