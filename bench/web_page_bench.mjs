// The web page's costs, in Debian's Chromium: what one simulated frame
// costs in WebAssembly against the native build (the same run with no one
// watching: the page's still mode and the snapshot command, each timed to
// a near and a far frame), the page's script time per frame in real time,
// and the CPU the page takes while the menu pulses and while a page
// scrolls (its renderer process and the whole browser), beside a floor
// page in the same browser: a canvas of the same size that puts a new
// 720x16 strip every time the browser paints, the least any animated
// canvas costs here. The three are measured in rounds, in a new random
// order each round, and each figure is the median of its rounds, so that
// a shared machine's busy spells fall on all three alike.
// Usage: node web_page_bench.mjs  (with the settings run_web_benches.sh gives)
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser, openPage, serve, settings, sleep, waitFor } from '../tests/web/browser.mjs';

const NEAR = 20;
const FAR = 300020;
const REPEATS = 3;
const ROUNDS = 5;
const CPU_SECONDS = 6;
const CLOCK_TICKS = 100; // of /proc's CPU times (USER_HZ)

async function stillPageMs(browser, url, frame) {
  let best = Infinity;
  for (let i = 0; i < REPEATS; ++i) {
    const started = performance.now();
    const { page } = await openPage(browser, `${url}index.html?frame=${frame}`);
    await waitFor(page, `frame ${frame}`, `document.getElementById('screen').dataset.frame === '${frame}'`, 120000);
    best = Math.min(best, performance.now() - started);
    await page.close();
  }
  return best;
}

function snapshotMs(frame) {
  const folder = mkdtempSync(path.join(tmpdir(), 'cellview-bench-'));
  let best = Infinity;
  for (let i = 0; i < REPEATS; ++i) {
    const started = performance.now();
    execFileSync(settings.snapshot, ['--frame', String(frame), '--png', path.join(folder, 'frame.png')]);
    best = Math.min(best, performance.now() - started);
  }
  rmSync(folder, { recursive: true, force: true });
  return best;
}

// CPU seconds of every process under `root`, and of the renderers alone.
function cpuSeconds(root) {
  const parents = new Map();
  const times = new Map();
  const renderers = new Set();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS);
      if (readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('--type=renderer')) renderers.add(Number(entry));
    } catch {
      // the process ended while it was read
    }
  }
  const under = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === root) return true;
    return false;
  };
  let all = 0;
  let rendering = 0;
  for (const [pid, seconds] of times) {
    if (!under(pid)) continue;
    all += seconds;
    if (renderers.has(pid)) rendering += seconds;
  }
  return { all: all, renderer: rendering };
}

const FLOOR_PAGE = `<!DOCTYPE html>
<html><body style="margin:0;background:#000">
<canvas id="screen" width="720" height="400" style="width:720px;height:400px"></canvas>
<script>
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
  const strip = context.createImageData(720, 16);
  let frame = 0;
  function paint() {
    const shade = (frame * 7) & 0xFF;
    for (let i = 0; i < strip.data.length; i += 4) {
      strip.data[i] = shade;
      strip.data[i + 1] = 255 - shade;
      strip.data[i + 2] = 85;
      strip.data[i + 3] = 255;
    }
    context.putImageData(strip, 0, (frame * 16) % 400);
    frame += 1;
    document.getElementById('screen').dataset.frame = String(frame);
    requestAnimationFrame(paint);
  }
  requestAnimationFrame(paint);
</script></body></html>
`;

// The renderer's and the whole browser's share of a core while `during`
// runs, as percentages.
async function cpuShares(browser, during) {
  const before = cpuSeconds(browser.pid);
  const started = performance.now();
  await during();
  const wallSeconds = (performance.now() - started) / 1000;
  const after = cpuSeconds(browser.pid);
  return {
    renderer: (100 * (after.renderer - before.renderer)) / wallSeconds,
    all: (100 * (after.all - before.all)) / wallSeconds,
  };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sayShares(what, rounds, floor) {
  const renderer = median(rounds.map((round) => round.shares.renderer));
  const ratio = floor ? ` (${(renderer / floor).toFixed(2)}x the floor page's renderer)` : '';
  console.log(`CPU ${what}: renderer process ${renderer.toFixed(1)}% of a core${ratio}, ` +
              `all of Chromium ${median(rounds.map((round) => round.shares.all)).toFixed(1)}%`);
  return renderer;
}

const shownFrame = (page) => page.$eval('#screen', (screen) => Number(screen.dataset.frame));

async function scriptSeconds(page) {
  return (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
}

// The viewer's page opened, its menu shown, with the browser's metrics on.
async function openViewer(browser, urls) {
  const { page } = await openPage(browser, `${urls.page}index.html`);
  await waitFor(page, 'the menu', `Number(document.getElementById('screen').dataset.frame) > 70`);
  await page.send('Performance.enable');
  return page;
}

// The shares of a core while `during` runs on the viewer's page, with the
// frames it showed a second and its script's time a frame meanwhile.
async function measureViewer(browser, page, during) {
  const frameBefore = await shownFrame(page);
  const scriptBefore = await scriptSeconds(page);
  const started = performance.now();
  const shares = await cpuShares(browser, during);
  const wallSeconds = (performance.now() - started) / 1000;
  const frames = (await shownFrame(page)) - frameBefore;
  const script = (await scriptSeconds(page)) - scriptBefore;
  await page.close();
  return { shares: shares, framesPerSecond: frames / wallSeconds, scriptUs: (script * 1e6) / frames };
}

// One round of each: the floor page, the menu pulsing, and the tallest
// page, the third entry, scrolled down with Down held, then up with Up.
const measures = {
  async floor(browser, urls) {
    const { page } = await openPage(browser, `${urls.floor}index.html`);
    await waitFor(page, 'the floor page', `Number(document.getElementById('screen').dataset.frame) > 70`);
    const shares = await cpuShares(browser, () => sleep(CPU_SECONDS * 1000));
    await page.close();
    return { shares: shares };
  },
  async menu(browser, urls) {
    const page = await openViewer(browser, urls);
    return measureViewer(browser, page, () => sleep(CPU_SECONDS * 1000));
  },
  async scrolling(browser, urls) {
    const page = await openViewer(browser, urls);
    for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) {
      await page.keyboard.down(key);
      await sleep(50);
      await page.keyboard.up(key);
      await sleep(200);
    }
    await sleep(500);
    return measureViewer(browser, page, async () => {
      for (const key of ['ArrowDown', 'ArrowUp']) {
        await page.keyboard.down(key);
        await sleep((CPU_SECONDS * 1000) / 2);
        await page.keyboard.up(key);
      }
    });
  },
};

const server = await serve(settings.webDir);
const floorFolder = mkdtempSync(path.join(tmpdir(), 'cellview-floor-'));
writeFileSync(path.join(floorFolder, 'index.html'), FLOOR_PAGE);
const floorServer = await serve(floorFolder);
const chromium = await openBrowser();
try {
  const wasmMs = (await stillPageMs(chromium.browser, server.url, FAR)) -
                 (await stillPageMs(chromium.browser, server.url, NEAR));
  const nativeMs = snapshotMs(FAR) - snapshotMs(NEAR);
  const wasmFrameUs = (wasmMs * 1000) / (FAR - NEAR);
  const nativeFrameUs = (nativeMs * 1000) / (FAR - NEAR);
  console.log(`one simulated menu frame, no picture: wasm ${wasmFrameUs.toFixed(1)} us, ` +
              `native ${nativeFrameUs.toFixed(1)} us (wasm/native ${(wasmFrameUs / nativeFrameUs).toFixed(2)})`);

  const urls = { page: server.url, floor: floorServer.url };
  const rounds = { floor: [], menu: [], scrolling: [] };
  for (let round = 0; round < ROUNDS; ++round) {
    const order = Object.keys(measures).sort(() => Math.random() - 0.5);
    for (const name of order) rounds[name].push(await measures[name](chromium.browser, urls));
  }
  const floor = sayShares('of the floor page (a 720x16 strip put every paint)', rounds.floor);
  console.log(`real time: ${median(rounds.menu.map((round) => round.framesPerSecond)).toFixed(1)} frames a ` +
              `second shown; script ${median(rounds.menu.map((round) => round.scriptUs)).toFixed(0)} us a frame ` +
              '(simulation, picture and putImageData)');
  sayShares('while the menu pulses', rounds.menu, floor);
  console.log(`while a page scrolls: script ${median(rounds.scrolling.map((round) => round.scriptUs)).toFixed(0)} ` +
              'us a frame (simulation, the lines that came in, and putImageData of the whole canvas)');
  sayShares('while a page scrolls', rounds.scrolling, floor);
  console.log(`(medians of ${ROUNDS} rounds of ${CPU_SECONDS} s each, in random order)`);
} finally {
  await chromium.close();
  server.close();
  floorServer.close();
  rmSync(floorFolder, { recursive: true, force: true });
}
