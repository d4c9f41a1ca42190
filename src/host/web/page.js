// The page around the module: it makes one module instance per run of the
// program, draws what the instance shows on the canvas, hands it the
// keyboard, and offers the visitor's own files.
//
// index.html?frame=N&keys=SCRIPT shows frame N of a run with no one
// watching, the keys of SCRIPT pressed at their frames, at scale 1, and
// stays there; the canvas then has data-frame="N".
(function () {
  'use strict';

  const VGA_WIDTH = 720;
  const ASPECT_HEIGHT = 540; // 720x400 on a 4:3 monitor

  const params = new URLSearchParams(location.search);
  const still = params.has('frame');
  const screen = document.getElementById('screen');
  const context = screen.getContext('2d', { alpha: false });
  const messages = document.getElementById('messages');
  const caption = document.getElementById('caption');
  const scaleChoice = document.getElementById('scale');
  const aspectChoice = document.getElementById('aspect');
  const filesArea = document.getElementById('files');
  const fileInput = document.getElementById('file-input');

  let wasmBinary = null;
  let current = null; // the running instance's page object and module
  let drawnBy = null; // the page object whose pictures the canvas shows
  let startOnKey = false;
  let ownFiles = null; // the visitor's files the running issue is made of, if any
  const held = new Set();

  function say(text) {
    messages.textContent = text;
  }

  // Whole-number scaling only, so that every VGA pixel is a square of
  // screen pixels; at 4:3 the lines are stretched by the browser's
  // nearest-neighbour scaling, as the window repeats them.
  // 8-dot text is 640 pixels wide, and 4:3 of it 480 lines high.
  function layout() {
    const aspect = !still && aspectChoice.checked;
    const width = screen.width;
    const height = aspect ? (ASPECT_HEIGHT * width) / VGA_WIDTH : screen.height;
    let scale = still ? 1 : Number(scaleChoice.value);
    if (scale === 0) {
      const room = Math.min((window.innerWidth - 24) / width, (window.innerHeight - 140) / height);
      scale = Math.max(1, Math.floor(room));
    }
    screen.style.width = width * scale + 'px';
    screen.style.height = height * scale + 'px';
  }

  // The module's pixels as an ImageData, made again only when the module
  // holds them elsewhere (its memory grew, or the picture's size changed).
  let modulePixels = null;

  function pixelsOf(rgba, width, height) {
    const image = modulePixels?.image;
    if (modulePixels?.buffer !== rgba.buffer || modulePixels.offset !== rgba.byteOffset || image.width !== width ||
        image.height !== height) {
      const bytes = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
      modulePixels = { buffer: rgba.buffer, offset: rgba.byteOffset, image: new ImageData(bytes, width, height) };
    }
    return modulePixels.image;
  }

  function withString(module, text, use) {
    const size = module.lengthBytesUTF8(text) + 1;
    const pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      module._free(pointer);
    }
  }

  // A module instance with the page object it draws and talks through.
  // Until it is adopted it may only speak; once retired it is never woken
  // again and its pictures and messages are ignored.
  async function makeInstance() {
    const page = {
      retired: false,
      show(rgba, width, height, start, left, top, right, bottom, frame) {
        if (page.retired || current?.page !== page) return;
        let area = { left: left, top: top, right: right, bottom: bottom };
        if (screen.width !== width || screen.height !== height || page !== drawnBy) {
          screen.width = width;
          screen.height = height;
          drawnBy = page;
          area = { left: 0, top: 0, right: width, bottom: height };
          layout();
        }
        // Only the changed rectangle is put, read where the module holds
        // the picture: the browser's cost follows what it has to draw again.
        // The module holds the lines as a ring from row `start`: the
        // rectangle is put in at most two parts, before and after the
        // ring's end.
        const pixels = pixelsOf(rgba, width, height);
        for (let line = area.top; line < area.bottom && area.left < area.right;) {
          const row = (start + line) % height;
          const lines = Math.min(area.bottom - line, height - row);
          context.putImageData(pixels, 0, line - row, area.left, row, area.right - area.left, lines);
          line += lines;
        }
        screen.dataset.frame = String(frame);
      },
      say(text) {
        if (!page.retired) say(text);
      },
      // What the open page is, set as text: the art's own words are
      // never taken for markup.
      caption(text) {
        if (page.retired || current?.page !== page) return;
        caption.textContent = text;
      },
      ended() {
        if (page.retired) return;
        caption.textContent = '';
        say('cellview has ended (Esc on the menu). Press a key to start it again.');
        startOnKey = true;
      },
    };
    const module = await createCellview({ wasmBinary: wasmBinary, page: page });
    return { page: page, module: module };
  }

  // A new run starts on its menu, with no page open.
  function adopt(instance) {
    if (current) current.page.retired = true;
    releaseAll();
    current = instance;
    caption.textContent = '';
  }

  async function runBuiltIn() {
    startOnKey = false;
    ownFiles = null;
    say('');
    const instance = await makeInstance();
    adopt(instance);
    instance.module._cellview_run_real_time();
  }

  function sendKey(code, down) {
    if (!current) return false;
    return withString(current.module, code, (pointer) => current.module._cellview_key(pointer, down ? 1 : 0)) !== 0;
  }

  // A key held when the page loses the keyboard would never come up.
  function releaseAll() {
    for (const code of held) sendKey(code, false);
    held.clear();
  }

  function onKey(event, down) {
    if (still || event.target === fileInput) return;
    if (startOnKey) {
      // The program starts again on what it last showed.
      if (down) {
        startOnKey = false;
        if (ownFiles) {
          openFiles(ownFiles);
        } else {
          runBuiltIn();
        }
      }
      event.preventDefault();
      return;
    }
    if (!sendKey(event.code, down)) return;
    if (down) {
      held.add(event.code);
    } else {
      held.delete(event.code);
    }
    // The PC has the key; the browser's own shortcuts keep their modifiers.
    if (!event.ctrlKey && !event.metaKey) event.preventDefault();
  }

  // A dropped .zip as the files in it, each named "pack.zip/member", read
  // by the JSZip built into the page; one it cannot read is passed on as it
  // is, for the program to name.
  async function unpacked(file, bytes) {
    const isZip = bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 3 && bytes[3] === 4;
    if (!isZip || typeof JSZip === 'undefined') return [{ name: file.name, bytes: bytes }];
    try {
      const zip = await JSZip.loadAsync(bytes);
      const members = [];
      for (const entry of Object.values(zip.files)) {
        if (!entry.dir) members.push({ name: file.name + '/' + entry.name, bytes: await entry.async('uint8array') });
      }
      return members;
    } catch (error) {
      return [{ name: file.name, bytes: bytes }];
    }
  }

  async function openFiles(fileList) {
    const files = Array.from(fileList);
    if (files.length === 0) return;
    const instance = await makeInstance();
    const module = instance.module;
    say('');
    // Files too large to be art are refused before they are read, a line
    // each as cellview refuses them, and so are more files together than
    // the page can hold; the issue shown goes on.
    const refusals = [];
    const speak = instance.page.say;
    instance.page.say = (text) => refusals.push(text);
    for (const file of files)
      withString(module, file.name, (name) => module._cellview_refuse_large_file(name, file.size));
    if (refusals.length === 0) module._cellview_refuse_files_together(files.reduce((sum, file) => sum + file.size, 0));
    instance.page.say = speak;
    if (refusals.length > 0) {
      say(refusals.join('\n'));
      instance.page.retired = true;
      return;
    }
    const contents = await Promise.all(files.map((file) => file.arrayBuffer()));
    const given = (await Promise.all(files.map((file, i) => unpacked(file, new Uint8Array(contents[i]))))).flat();
    for (const { name: fileName, bytes } of given) {
      const pointer = module._malloc(Math.max(1, bytes.length));
      module.HEAPU8.set(bytes, pointer);
      withString(module, fileName, (name) => module._cellview_add_file(name, pointer, bytes.length));
      module._free(pointer);
    }
    // Files that make no issue leave the run that was showing as it was;
    // the messages, errors or warnings, stay on the page.
    if (module._cellview_open_own_files() === 0) {
      instance.page.retired = true;
      return;
    }
    startOnKey = false;
    ownFiles = files;
    // Art drawn for a monitor's taller pixels is shown so unless the
    // visitor says otherwise.
    if (module._cellview_own_files_legacy_aspect() === 1) {
      aspectChoice.checked = true;
      layout();
    }
    // The address leaves #issue, so that following it again comes back.
    if (location.hash === '#issue') history.replaceState(null, '', location.pathname + location.search);
    adopt(instance);
    module._cellview_run_real_time();
  }

  function showBuiltIn(event) {
    if (event) event.preventDefault();
    if (still) return;
    history.replaceState(null, '', '#issue');
    runBuiltIn();
  }

  function listen() {
    window.addEventListener('keydown', (event) => onKey(event, true));
    window.addEventListener('keyup', (event) => onKey(event, false));
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) releaseAll();
    });
    window.addEventListener('resize', layout);
    scaleChoice.addEventListener('change', layout);
    aspectChoice.addEventListener('change', layout);
    document.getElementById('issue-link').addEventListener('click', showBuiltIn);
    window.addEventListener('hashchange', () => {
      if (location.hash === '#issue') showBuiltIn();
    });
    fileInput.addEventListener('change', () => {
      openFiles(fileInput.files);
      fileInput.value = '';
    });
    filesArea.addEventListener('dragover', (event) => {
      event.preventDefault();
      filesArea.classList.add('over');
    });
    filesArea.addEventListener('dragleave', () => filesArea.classList.remove('over'));
    filesArea.addEventListener('drop', (event) => {
      event.preventDefault();
      filesArea.classList.remove('over');
      openFiles(event.dataTransfer.files);
    });
  }

  async function main() {
    const response = await fetch('cellview.wasm');
    wasmBinary = await response.arrayBuffer();
    if (still) {
      document.body.classList.add('still');
      layout();
      // Anything but a whole number that fits is passed on as one past
      // the bound, which the program refuses with the bound in its words.
      const frameText = params.get('frame');
      const frame = /^[0-9]{1,10}$/.test(frameText) && Number(frameText) <= 0xFFFFFFFF ? Number(frameText) : 0xFFFFFFFF;
      const instance = await makeInstance();
      adopt(instance);
      withString(instance.module, params.get('keys') || '',
                 (keys) => instance.module._cellview_run_to_frame(frame, keys));
      return;
    }
    listen();
    layout();
    const instance = await makeInstance();
    adopt(instance);
    instance.module._cellview_run_real_time();
  }

  main();
})();
