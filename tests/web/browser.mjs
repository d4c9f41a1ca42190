// What the page's browser tests share: build/web served by Python's
// http.server on a free port of 127.0.0.1, Debian's Chromium started
// headless with a fresh profile and driven by puppeteer-core, and pixels
// read back from the page.
import { spawn, execFileSync } from 'node:child_process';
import { before, after } from 'node:test';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const settings = {
  webDir: process.env.CELLVIEW_WEB_DIR,
  snapshot: process.env.CELLVIEW_SNAPSHOT,
  chromium: process.env.CELLVIEW_CHROMIUM,
  packages: process.env.CELLVIEW_NODE_PACKAGES, // the folder holding node_modules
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
  const puppeteer = createRequire(path.resolve(settings.packages, 'package.json'))('puppeteer-core');
  const profile = mkdtempSync(path.join(tmpdir(), 'cellview-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox will not start as root; no one else loses it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: settings.chromium, headless: true, args: args,
    protocolTimeout: 30000 });
  return {
    browser: browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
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

export async function waitFor(page, what, test, ms = 10000) {
  const started = Date.now();
  for (;;) {
    if (await page.evaluate(test)) return;
    if (Date.now() - started > ms) throw new Error(`${what}: not within ${ms} ms`);
    await sleep(50);
  }
}

// The page in real time, its first frames shown.
export async function startRealTimePage(browser, serverUrl) {
  const opened = await openPage(browser, `${serverUrl}index.html`);
  await waitFor(opened.page, 'the first frames', `Number(document.getElementById('screen').dataset.frame) > 20`);
  return opened;
}

// A key pressed and released as a person does, and time for the run to
// show what it did.
export async function tap(page, key) {
  await page.keyboard.down(key);
  await sleep(60);
  await page.keyboard.up(key);
  await sleep(250);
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

// comparePng until the canvas equals the picture, for at most two seconds:
// the page in real time gets there in its own time.
export async function compareUntilSame(page, pngBase64) {
  let compared;
  for (let tries = 0; tries < 40; ++tries) {
    compared = await comparePng(page, pngBase64);
    if (compared.differing === 0) break;
    await sleep(50);
  }
  return compared;
}

// The lines on which the canvas differs from a PNG; null when the sizes
// differ.
export async function linesDifferingFrom(page, pngBase64) {
  const compared = await differences(page, pngBase64);
  return compared.size === 'same' ? compared.lines : null;
}

// The lines whose pixels change from look to look: on the menu, only the
// bar's background changes, as the pulse rewrites its colour.
export async function changingLines(page, looks = 4, apartMs = 70) {
  await definePageHelpers(page);
  return page.evaluate(async (count, apart) => {
    const width = document.getElementById('screen').width;
    const first = readScreen();
    const lines = new Set();
    for (let look = 1; look < count; ++look) {
      await new Promise((resolve) => setTimeout(resolve, apart));
      const now = readScreen();
      for (let i = 0; i < now.length; ++i) {
        if (now[i] !== first[i]) lines.add(Math.floor(i / 4 / width));
      }
    }
    return [...lines].sort((a, b) => a - b);
  }, looks, apartMs);
}
