// What the page's browser tests share: build/web served by Python's
// http.server on a free port of 127.0.0.1, Debian's Chromium started
// headless with a fresh profile and driven through its DevTools protocol
// (chromium.mjs), and pixels read back from the page. The tests wait for
// what they look for, frames of the page's own counter or a condition in
// the page, never for a length of time, so that a busy machine only makes
// them slower.
import { spawn, execFileSync } from 'node:child_process';
import { before, after } from 'node:test';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchChromium } from './chromium.mjs';

export const settings = {
  webDir: process.env.CELLVIEW_WEB_DIR,
  snapshot: process.env.CELLVIEW_SNAPSHOT,
  chromium: process.env.CELLVIEW_CHROMIUM,
  viewer: process.env.CELLVIEW_VIEWER, // the cellview command
};

const SERVER_START_MS = 10000;

export function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no result within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Python's http.server on port 0 picks a free port and names it.
export async function serve(directory) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', directory],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await within(SERVER_START_MS, 'http.server start', new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = /port (\d+)/.exec(said);
      if (found) resolve(Number(found[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
  }));
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

export async function openBrowser() {
  const browser = await launchChromium(settings.chromium);
  return { browser: browser, close: () => browser.close() };
}

// build/web served and Chromium started before a test file's tests, and
// both ended after them; `server` and `chromium` of the object it gives are
// set meanwhile.
export function servedPageAndBrowser() {
  const shared = { server: undefined, chromium: undefined };
  before(async () => {
    shared.server = await serve(settings.webDir);
    shared.chromium = await openBrowser();
  });
  after(async () => {
    await shared.chromium?.close();
    shared.server?.close();
  });
  return shared;
}

// A page that records every console message and uncaught error, and
// every address it asks for other than the test's own data: URLs.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const said = [];
  const fetched = [];
  page.on('console', (message) => said.push(`console.${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => said.push(`error: ${error.message}`));
  page.on('request', (request) => {
    if (!request.url().startsWith('data:')) fetched.push(request.url());
  });
  await page.setViewport({ width: 1000, height: 760 });
  await page.goto(url);
  return { page: page, said: said, fetched: fetched };
}

// Until the expression `test` is true in the page, looked at once a
// frame the browser paints; a deadline far beyond what a busy machine
// needs turns a page that never gets there into a failure, not a hang.
export async function waitFor(page, what, test, ms = 60000) {
  const reached = await page.evaluate(`new Promise((resolve) => {
    const started = performance.now();
    const look = () => {
      if (${test}) resolve(true);
      else if (performance.now() - started > ${ms}) resolve(false);
      else requestAnimationFrame(look);
    };
    look();
  })`);
  if (!reached) throw new Error(`${what}: not within ${ms} ms`);
}

const shownFrame = `Number(document.getElementById('screen').dataset.frame)`;

// Until the page has shown `count` more frames of the simulated PC, or its
// run has ended. Frames of a run that starts meanwhile count from its
// start.
export async function framesPass(page, count, ms = 60000) {
  const passed = await page.evaluate((wanted, limit) => new Promise((resolve) => {
    const screen = document.getElementById('screen');
    const ended = () => document.getElementById('messages').textContent.includes('has ended');
    const started = performance.now();
    let last = Number(screen.dataset.frame);
    let passing = 0;
    const look = () => {
      const now = Number(screen.dataset.frame);
      if (now !== last) passing += now > last ? now - last : now;
      last = now;
      if (passing >= wanted || ended()) resolve(true);
      else if (performance.now() - started > limit) resolve(false);
      else requestAnimationFrame(look);
    };
    look();
  }), count, ms);
  if (!passed) throw new Error(`${count} frames of the page: not within ${ms} ms`);
}

// The page in real time, its first frames shown.
export async function startRealTimePage(browser, serverUrl) {
  const opened = await openPage(browser, `${serverUrl}index.html`);
  await waitFor(opened.page, 'the first frames', `${shownFrame} > 20`);
  return opened;
}

// A key pressed and released as a person taps it. The page holds the
// release back until the key has been down for a few frames, so the
// program sees the press; the tap is over once its frames and a few more
// have been shown.
export async function tap(page, key) {
  await page.keyboard.down(key);
  await page.keyboard.up(key);
  await framesPass(page, TAP_FRAMES);
}

// Frames a tap takes to show its effect: the page's shortest press, 40 ms,
// is three frames, and the frame after it shows what it did.
const TAP_FRAMES = 8;

// Until a key held down has been seen by `count` frames.
export async function hold(page, key, count) {
  await page.keyboard.down(key);
  await framesPass(page, count);
}

// The snapshot of the built-in issue, or of the art files named, as paths
// from the folder `artDir`.
export function snapshotPng(keys, frame, { artFiles = [], artDir = undefined } = {}) {
  const folder = mkdtempSync(path.join(tmpdir(), 'cellview-snapshot-'));
  const file = path.join(folder, 'frame.png');
  execFileSync(settings.snapshot, ['--keys', keys, '--frame', String(frame), '--png', file, ...artFiles],
    { timeout: 30000, cwd: artDir });
  const png = readFileSync(file).toString('base64');
  rmSync(folder, { recursive: true, force: true });
  return png;
}

// readScreen() in the page: the canvas's pixels, through a copy of the
// test's own, so that the page's canvas is never read back.
export function definePageHelpers(page) {
  return page.evaluate(() => {
    window.readScreen = () => {
      const screen = document.getElementById('screen');
      const copy = new OffscreenCanvas(screen.width, screen.height).getContext('2d', { willReadFrequently: true });
      copy.drawImage(screen, 0, 0);
      return copy.getImageData(0, 0, screen.width, screen.height).data;
    };
  });
}

// The canvas's pixels and those of a PNG, as the page decodes it (no
// colour conversion): how many differ, where the first one is, and on
// which lines they are.
async function differences(page, pngBase64) {
  await definePageHelpers(page);
  return page.evaluate(async (png) => {
    const blob = await (await fetch(`data:image/png;base64,${png}`)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const decoded = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    decoded.drawImage(bitmap, 0, 0);
    const expected = decoded.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const screen = document.getElementById('screen');
    if (screen.width !== bitmap.width || screen.height !== bitmap.height) {
      return { size: `${screen.width}x${screen.height}, not ${bitmap.width}x${bitmap.height}` };
    }
    const shown = readScreen();
    let differing = 0;
    let first = null;
    const lines = new Set();
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] === expected[i] && shown[i + 1] === expected[i + 1] && shown[i + 2] === expected[i + 2]) continue;
      if (first === null) first = { x: (i / 4) % screen.width, y: Math.floor(i / 4 / screen.width) };
      ++differing;
      lines.add(Math.floor(i / 4 / screen.width));
    }
    return { size: 'same', differing: differing, first: first, lines: [...lines].sort((a, b) => a - b) };
  }, pngBase64);
}

export async function comparePng(page, pngBase64) {
  const { lines, ...compared } = await differences(page, pngBase64);
  return compared;
}

// comparePng until the canvas equals the picture, for at most 140 frames
// of the page (two seconds of its clock): the page in real time gets there
// in its own time.
export async function compareUntilSame(page, pngBase64) {
  const until = (await page.evaluate(shownFrame)) + 140;
  let compared;
  for (;;) {
    compared = await comparePng(page, pngBase64);
    if (compared.differing === 0 || (await page.evaluate(shownFrame)) >= until) break;
    await framesPass(page, 1);
  }
  return compared;
}

// The lines on which the canvas differs from a PNG; null when the sizes
// differ.
export async function linesDifferingFrom(page, pngBase64) {
  const compared = await differences(page, pngBase64);
  return compared.size === 'same' ? compared.lines : null;
}

// The lines whose pixels change from look to look, `apartFrames` frames of
// the page apart: on the menu, only the bar's background changes, as the
// pulse rewrites its colour.
export async function changingLines(page, looks = 4, apartFrames = 5) {
  await definePageHelpers(page);
  return page.evaluate(async (count, apart) => {
    const screen = document.getElementById('screen');
    const width = screen.width;
    const framePassed = (frame) => new Promise((resolve) => {
      const look = () => (Number(screen.dataset.frame) >= frame ? resolve() : requestAnimationFrame(look));
      look();
    });
    const first = readScreen();
    const lines = new Set();
    for (let look = 1; look < count; ++look) {
      await framePassed(Number(screen.dataset.frame) + apart);
      const now = readScreen();
      for (let i = 0; i < now.length; ++i) {
        if (now[i] !== first[i]) lines.add(Math.floor(i / 4 / width));
      }
    }
    return [...lines].sort((a, b) => a - b);
  }, looks, apartFrames);
}
