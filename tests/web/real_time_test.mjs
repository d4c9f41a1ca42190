// The page in real time, as a visitor uses it: the bar pulses, keys
// pressed through the browser move it, open a page, scroll it while Down
// is held, and Esc comes back; the run keeps to the wall clock; nothing is
// said on the console.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  changingLines, comparePng, compareUntilSame, framesPass, hold, servedPageAndBrowser, snapshotPng,
  startRealTimePage, tap, waitFor,
} from './browser.mjs';

const FRAMES_PER_SECOND = 70.086;
const ROW_PIXELS = 16; // a text row of 80x25

const shared = servedPageAndBrowser();

const startPage = () => startRealTimePage(shared.chromium.browser, shared.server.url);

function frameShown(page) {
  return page.$eval('#screen', (screen) => Number(screen.dataset.frame));
}

async function barTop(page) {
  const lines = await changingLines(page);
  assert.ok(lines.length > 0, 'the bar pulses');
  assert.ok(lines.at(-1) - lines[0] < ROW_PIXELS, `the changing lines ${lines[0]}-${lines.at(-1)} are one text row`);
  return lines[0];
}

test('the bar green changes between two screenshots, and only its green', async () => {
  const { page, said } = await startPage();
  const screen = await page.$('#screen');
  const before = await screen.screenshot();
  await framesPass(page, 10);
  const later = await screen.screenshot();
  const changed = await page.evaluate(async (shots) => {
    const pixels = [];
    for (const shot of shots) {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${shot}`)).blob());
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      pixels.push(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
    }
    let green = 0;
    let other = 0;
    for (let i = 0; i < pixels[0].length; i += 4) {
      if (pixels[0][i] !== pixels[1][i] || pixels[0][i + 2] !== pixels[1][i + 2]) ++other;
      else if (pixels[0][i + 1] !== pixels[1][i + 1]) ++green;
    }
    return { green: green, other: other };
  }, [before, later]);
  assert.ok(changed.green > 0, 'some pixels changed their green');
  assert.equal(changed.other, 0, 'no red or blue changed');
  assert.deepEqual(said, []);
  await page.close();
});

// Frames shown and paints over two seconds of the page's own clock, timed
// where the page shows each frame: no round trip to the browser stands
// between a frame and its time. Each frame comes with the time it was shown
// (a MutationObserver on the counter), so that the first and the last are
// timed alike.
function framesOverTwoSeconds(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const screen = document.getElementById('screen');
    let first = null;
    let last = null;
    let done = false;
    const paints = [];
    const finish = (result) => {
      done = true;
      observer.disconnect();
      resolve(result);
    };
    const observer = new MutationObserver(() => {
      const shown = { frame: Number(screen.dataset.frame), ms: performance.now() };
      if (first === null) first = shown;
      else last = shown;
      if (last !== null && last.ms - first.ms >= 2000) {
        finish({ frames: last.frame - first.frame, ms: last.ms - first.ms, paints: paints });
      }
    });
    observer.observe(screen, { attributes: true, attributeFilter: ['data-frame'] });
    const started = performance.now();
    const paint = (ms) => {
      if (done) return;
      if (first !== null) paints.push(ms);
      // A bound far beyond the two seconds, for a page that stops showing
      // frames: a failure, not a hang.
      if (ms - started > 60000) finish(null);
      else requestAnimationFrame(paint);
    };
    requestAnimationFrame(paint);
  }));
}

// The run never gets ahead of the wall clock, and keeps to it as far as the
// browser lets it: woken by a paint (or a short time-out when paints are
// held back), it runs the frames due since it last ran, but no more than a
// few (MOST_CATCH_UP) when it was woken late, so a browser slowed by a busy
// machine lets fewer frames run. The paints alone give a lower bound.
const MOST_CATCH_UP = 3;
test('the run keeps to 70.086 frames a second and never runs ahead', async () => {
  const { page, said } = await startPage();
  const measured = await framesOverTwoSeconds(page);
  assert.ok(measured !== null, 'frames shown for two seconds');
  const { frames, ms, paints } = measured;
  const allowed = (ms / 1000) * FRAMES_PER_SECOND;
  assert.ok(frames <= allowed + MOST_CATCH_UP, `${frames} frames in the time of ${allowed.toFixed(1)}`);
  let painted = 0;
  for (let i = 1; i < paints.length; ++i) {
    painted += Math.min(((paints[i] - paints[i - 1]) / 1000) * FRAMES_PER_SECOND, MOST_CATCH_UP);
  }
  assert.ok(frames >= painted * 0.5,
    `${frames} frames in the time of ${allowed.toFixed(1)}, ${painted.toFixed(1)} as the browser painted`);
  assert.deepEqual(said, []);
  await page.close();
});

test('keys move the bar, open a page, scroll it while Down is held, and Esc returns', async () => {
  const { page, said } = await startPage();
  const first = await barTop(page);
  await tap(page, 'ArrowDown');
  assert.equal(await barTop(page), first + ROW_PIXELS, 'Down moves the bar one entry');
  await tap(page, 'ArrowDown');
  assert.equal(await barTop(page), first + 2 * ROW_PIXELS);

  await tap(page, 'Enter');
  const top = snapshotPng('Down@10 Down@20 Enter@30', 80);
  assert.equal((await compareUntilSame(page, top)).differing, 0, 'Enter opens the tutorial at its top');

  await hold(page, 'ArrowDown', 20);
  assert.ok((await changingLines(page)).length > 0, 'the page scrolls while Down is held');
  await page.keyboard.up('ArrowDown');
  await framesPass(page, 10);
  assert.deepEqual(await changingLines(page), [], 'the page stops when Down comes up');
  assert.ok((await comparePng(page, top)).differing > 0, 'the page has moved from its top');
  // Back up to the top, frame by frame as the canvas moves its own lines:
  // what it shows there is the top again, pixel for pixel.
  await page.keyboard.down('ArrowUp');
  assert.equal((await compareUntilSame(page, top)).differing, 0, 'Up scrolls back to the very top');
  await page.keyboard.up('ArrowUp');

  await tap(page, 'Escape');
  assert.equal(await barTop(page), first + 2 * ROW_PIXELS, 'Esc returns to the menu, the bar where it was');
  assert.deepEqual(said, []);
  await page.close();
});

// End runs the tallest page down its whole length, 8 lines a frame, and
// Home back up: some 2500 lines each way, so that the ring of lines the
// page's picture is held in goes round several times either way. Both ends
// are the snapshot's, pixel for pixel.
const END_FRAMES = 320; // End from the top: 310 steps, one a frame

test('End and Home scroll the tallest page to either end, both as snapshot shows them', async () => {
  const { page, said } = await startPage();
  await tap(page, 'ArrowDown');
  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  const top = snapshotPng('Down@10 Down@20 Enter@30', 80);
  assert.equal((await compareUntilSame(page, top)).differing, 0, 'Enter opens the page at its top');
  await tap(page, 'End');
  await framesPass(page, END_FRAMES);
  const end = snapshotPng('Down@10 Down@20 Enter@30 End@40', 400);
  assert.equal((await compareUntilSame(page, end)).differing, 0, 'End scrolls to the very end');
  await tap(page, 'Home');
  await framesPass(page, END_FRAMES);
  assert.equal((await compareUntilSame(page, top)).differing, 0, 'Home scrolls back to the very top');
  assert.deepEqual(said, []);
  await page.close();
});

// A page too busy to paint for a while (a slow machine, a long script)
// still sees a tap as one press: not lost when its release came in before
// the next paint, nor held for every frame it then catches up.
test('a tap while the page is too busy to paint moves the bar once', async () => {
  const { page, said } = await startPage();
  const first = await barTop(page);
  await page.keyboard.down('ArrowDown');
  await page.keyboard.up('ArrowDown');
  await page.evaluate(() => {
    const end = performance.now() + 300;
    while (performance.now() < end) {
      // no painting meanwhile
    }
  });
  await framesPass(page, 10);
  assert.equal(await barTop(page), first + ROW_PIXELS, 'the bar moved one entry');
  assert.deepEqual(said, []);
  await page.close();
});

test('a key held when the page loses the focus comes up', async () => {
  const { page, said } = await startPage();
  await tap(page, 'ArrowDown');
  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  await hold(page, 'ArrowDown', 20);
  assert.ok((await changingLines(page)).length > 0, 'the page scrolls while Down is held');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await framesPass(page, 10);
  assert.deepEqual(await changingLines(page), [], 'the page stops with Down still down');
  await page.keyboard.up('ArrowDown');
  assert.deepEqual(said, []);
  await page.close();
});

test('Esc on the menu ends the program, and a key starts it again', async () => {
  const { page, said } = await startPage();
  await tap(page, 'Escape');
  await waitFor(page, 'the end', `document.getElementById('messages').textContent.includes('has ended')`);
  await tap(page, 'Space');
  await waitFor(page, 'a new run', `Number(document.getElementById('screen').dataset.frame) < 40`);
  await barTop(page);
  assert.deepEqual(said, []);
  await page.close();
});

test('the built-in issue link starts the issue again from its menu', async () => {
  const { page, said } = await startPage();
  const first = await barTop(page);
  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  await page.click('#issue-link');
  await waitFor(page, 'a new run', `Number(document.getElementById('screen').dataset.frame) < 40`);
  assert.equal(await barTop(page), first, 'the bar is on the first entry');
  assert.equal(await page.evaluate(() => location.hash), '#issue');
  assert.deepEqual(said, []);
  await page.close();
});
