// Debian's Chromium, driven through its DevTools protocol with nothing but
// Node's standard library: the browser is started with
// --remote-debugging-pipe, reads the protocol's commands on its file
// descriptor 3 and writes its answers and events on 4, each message JSON
// ended by a NUL byte. Each page is a target of its own with a flat
// session. What the page's tests and benchmarks use, and no more:
//
//   const browser = await launchChromium(executable, extraArguments);
//   const page = await browser.newPage();
//   page.on('console' | 'pageerror' | 'request', listener);
//   await page.setViewport({ width, height });
//   await page.goto(url);                      // until the load event
//   await page.evaluate(functionOrExpression, ...arguments);
//   await page.$eval(selector, function, ...arguments);
//   await page.keyboard.down('ArrowDown'); await page.keyboard.up('ArrowDown');
//   await page.click(selector);
//   await (await page.$(selector)).screenshot();      // base64 PNG
//   await (await page.$(selector)).uploadFile(path...);
//   await page.send(method, parameters);       // any other protocol command
//   await page.close(); await browser.close();
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

// A command the browser does not answer within this long has failed.
const COMMAND_MS = 60000;

// What the protocol's key events need of the keys the tests press, by the
// names of KeyboardEvent.key that puppeteer and WebDriver use.
const KEYS = {
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  ArrowRight: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
  Home: { key: 'Home', code: 'Home', keyCode: 36 },
  End: { key: 'End', code: 'End', keyCode: 35 },
  PageUp: { key: 'PageUp', code: 'PageUp', keyCode: 33 },
  PageDown: { key: 'PageDown', code: 'PageDown', keyCode: 34 },
  Tab: { key: 'Tab', code: 'Tab', keyCode: 9 },
  Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
};

// Arguments that keep a test's browser to itself and on time: no network of
// its own, no first-run pages, no throttling of a page it takes for hidden,
// colours as the page gives them.
const QUIET_ARGUMENTS = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--no-default-browser-check',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-extensions',
  '--disable-default-apps', '--disable-breakpad', '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding', '--force-color-profile=srgb',
  '--hide-scrollbars', '--mute-audio', '--password-store=basic', '--use-mock-keychain',
];

function describe(remote) {
  if (remote === undefined) return '';
  if ('value' in remote) return typeof remote.value === 'string' ? remote.value : JSON.stringify(remote.value);
  return remote.description ?? remote.type;
}

class Connection {
  constructor(toBrowser, fromBrowser) {
    this.toBrowser = toBrowser;
    this.nextId = 1;
    this.waiting = new Map(); // id -> { resolve, reject, method }
    this.listeners = new Map(); // sessionId -> listener(method, params)
    this.closedBecause = null;
    let pending = Buffer.alloc(0);
    fromBrowser.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
        const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
        pending = pending.subarray(end + 1);
        this.receive(message);
      }
    });
    fromBrowser.on('close', () => this.fail('the browser closed its end of the pipe'));
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      clearTimeout(call.timer);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    this.listeners.get(message.sessionId ?? '')?.(message.method, message.params);
  }

  fail(reason) {
    this.closedBecause = reason;
    for (const call of this.waiting.values()) {
      clearTimeout(call.timer);
      call.reject(new Error(`${call.method}: ${reason}`));
    }
    this.waiting.clear();
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closedBecause) return Promise.reject(new Error(`${method}: ${this.closedBecause}`));
    const id = this.nextId++;
    const message = { id: id, method: method, params: params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer within ${COMMAND_MS} ms`));
      }, COMMAND_MS);
      this.waiting.set(id, { resolve: resolve, reject: reject, method: method, timer: timer });
      this.toBrowser.write(JSON.stringify(message) + '\0');
    });
  }
}

class Element {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  // The element's box on the page, in CSS pixels from the document's corner.
  box() {
    return this.page.evaluate((selector) => {
      const rect = document.querySelector(selector).getBoundingClientRect();
      return { x: rect.x + window.scrollX, y: rect.y + window.scrollY, width: rect.width, height: rect.height };
    }, this.selector);
  }

  async screenshot() {
    const box = await this.box();
    const shot = await this.page.send('Page.captureScreenshot', { format: 'png', clip: { ...box, scale: 1 } });
    return shot.data;
  }

  // As a person choosing files in the file dialog: the input's files are
  // set, and the browser fires its input and change events.
  async uploadFile(...files) {
    const { root } = await this.page.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await this.page.send('DOM.querySelector', { nodeId: root.nodeId, selector: this.selector });
    if (!nodeId) throw new Error(`no element ${this.selector}`);
    await this.page.send('DOM.setFileInputFiles', { nodeId: nodeId, files: files.map((file) => path.resolve(file)) });
  }
}

class Page {
  constructor(connection, targetId, sessionId) {
    this.connection = connection;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.handlers = { console: [], pageerror: [], request: [], load: [] };
    connection.listeners.set(sessionId, (method, params) => this.event(method, params));
    this.keyboard = {
      down: (name) => this.key('keyDown', name),
      up: (name) => this.key('keyUp', name),
    };
  }

  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  on(name, listener) {
    this.handlers[name].push(listener);
  }

  event(method, params) {
    const emit = (name, value) => this.handlers[name].forEach((listener) => listener(value));
    if (method === 'Runtime.consoleAPICalled') {
      emit('console', { type: () => params.type, text: () => params.args.map(describe).join(' ') });
    } else if (method === 'Runtime.exceptionThrown') {
      const details = params.exceptionDetails;
      emit('pageerror', new Error(details.exception?.description ?? details.text));
    } else if (method === 'Network.requestWillBeSent') {
      emit('request', { url: () => params.request.url });
    } else if (method === 'Page.loadEventFired') {
      emit('load', undefined);
      this.handlers.load = [];
    }
  }

  setViewport({ width, height }) {
    return this.send('Emulation.setDeviceMetricsOverride',
      { width: width, height: height, deviceScaleFactor: 1, mobile: false });
  }

  async goto(url) {
    const loaded = new Promise((resolve) => this.on('load', resolve));
    const navigated = await this.send('Page.navigate', { url: url });
    if (navigated.errorText) throw new Error(`${url}: ${navigated.errorText}`);
    await loaded;
  }

  // The value of an expression, or of a function called with arguments
  // that JSON carries, awaited when it is a promise.
  async evaluate(code, ...args) {
    const expression = typeof code === 'function'
      ? `(${code.toString()})(...${JSON.stringify(args)})`
      : code;
    const evaluated = await this.send('Runtime.evaluate',
      { expression: expression, awaitPromise: true, returnByValue: true, userGesture: true });
    if (evaluated.exceptionDetails) {
      const details = evaluated.exceptionDetails;
      throw new Error(`in the page: ${details.exception?.description ?? details.text}`);
    }
    return evaluated.result.value;
  }

  $eval(selector, code, ...args) {
    return this.evaluate(`(${code.toString()})(document.querySelector(${JSON.stringify(selector)}), ` +
                         `...${JSON.stringify(args)})`);
  }

  async $(selector) {
    const found = await this.evaluate((wanted) => document.querySelector(wanted) !== null, selector);
    return found ? new Element(this, selector) : null;
  }

  key(type, name) {
    const key = KEYS[name];
    if (!key) throw new Error(`no key named ${name}`);
    const event = { type: type, key: key.key, code: key.code, windowsVirtualKeyCode: key.keyCode,
      nativeVirtualKeyCode: key.keyCode };
    if (type === 'keyDown' && key.text) event.text = key.text;
    if (type === 'keyDown' && !key.text) event.type = 'rawKeyDown';
    return this.send('Input.dispatchKeyEvent', event);
  }

  // A press and release of the left button in the middle of the element.
  async click(selector) {
    const box = await this.evaluate((wanted) => {
      const element = document.querySelector(wanted);
      element.scrollIntoView({ block: 'center', inline: 'center' });
      const rect = element.getBoundingClientRect();
      return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
    }, selector);
    const at = { x: box.x, y: box.y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: box.x, y: box.y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
  }

  async close() {
    await this.connection.send('Target.closeTarget', { targetId: this.targetId });
    this.connection.listeners.delete(this.sessionId);
  }
}

class Browser {
  constructor(process, connection, profile) {
    this.child = process;
    this.connection = connection;
    this.profile = profile;
  }

  get pid() {
    return this.child.pid;
  }

  async newPage() {
    const { targetId } = await this.connection.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.connection.send('Target.attachToTarget', { targetId: targetId, flatten: true });
    const page = new Page(this.connection, targetId, sessionId);
    await Promise.all(['Runtime.enable', 'Page.enable', 'Network.enable'].map((method) => page.send(method)));
    return page;
  }

  // Asks the browser to close, and waits until its process has ended.
  async close() {
    const ended = this.child.exitCode !== null || this.child.signalCode !== null
      ? Promise.resolve()
      : new Promise((resolve) => this.child.once('exit', resolve));
    this.connection.send('Browser.close').catch(() => this.child.kill('SIGKILL'));
    const timer = setTimeout(() => this.child.kill('SIGKILL'), COMMAND_MS);
    await ended;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// Starts the browser at `executable` headless, with a fresh profile that
// close() removes, and waits until it answers the protocol.
export async function launchChromium(executable, extraArguments = []) {
  const profile = mkdtempSync(path.join(tmpdir(), 'cellview-chromium-'));
  const args = [...QUIET_ARGUMENTS, '--remote-debugging-pipe', `--user-data-dir=${profile}`, ...extraArguments];
  // Chromium's sandbox will not start as root; no one else loses it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let said = '';
  child.stderr.on('data', (chunk) => {
    said = (said + chunk).slice(-4000);
  });
  const connection = new Connection(child.stdio[3], child.stdio[4]);
  const started = new Promise((resolve, reject) => {
    child.once('error', (error) => reject(new Error(`${executable}: ${error.message}`)));
    child.once('exit', (code, signal) =>
      reject(new Error(`${executable} ended (${signal ?? code}) before it answered:\n${said}`)));
    connection.send('Browser.getVersion').then(resolve, reject);
  });
  try {
    await started;
  } catch (error) {
    child.kill('SIGKILL');
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  return new Browser(child, connection, profile);
}
