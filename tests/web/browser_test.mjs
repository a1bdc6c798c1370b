// The program in a real browser (Debian's Chromium, driven by playwright-core): every
// golden key script is played as key events, and every screen the program waits on
// must equal the native headless snapshot of the same keys: text screens cell for cell
// in the 8 x 16 font (with the cursor where the model has it, when the page shows it),
// graphics pages pixel for pixel. Also: accented letters through key events, the text
// field and an input method; the bell; entry 16 and starting again; "Salva immagine";
// "Studio delle funzioni"; the single file opened from file://; the phone layout and
// its on-screen keyboard; look-alike characters pasted and the spellings' advice typed
// back; the keys after the page's controls; the report page against another origin
// and the pages' policy; the screen's pixels as shown at fractional device pixel
// ratios, "Nitido", every window size and zoom; updates of the site.
//
//   node tests/web/browser_test.mjs BUILD_WEB CURVATEL TESTS_DIR
// BUILD_WEB is the web build folder (site/ and curvatel.html), CURVATEL the native
// executable, TESTS_DIR the tests/ folder. The site is served by Python's http.server
// on 127.0.0.1 only, on a free port, and stopped by its process id at the end.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [buildWeb, curvatel, testsDir] = process.argv.slice(2);
if (!buildWeb || !curvatel || !testsDir) {
  console.error('usage: browser_test.mjs BUILD_WEB CURVATEL TESTS_DIR');
  process.exit(2);
}
const KEY_PRESS = 2, LINE_CONTINUES = 1;

let server, siteUrl, browser;

// Python's http.server on a free port of 127.0.0.1; resolves to its address.
function startServer(folder) {
  server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                             '--directory', folder], {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve(`http://127.0.0.1:${m[1]}/`);
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}`)));
  });
}

before(async () => {
  siteUrl = await startServer(path.join(buildWeb, 'site'));
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: root ? ['--no-sandbox'] : [],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server && server.exitCode === null) process.kill(server.pid, 'SIGTERM');
});

// The native headless snapshots of these keys: [{json, png}] in order.
function headlessSnapshots(keys) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'keys'), keys);
    try {
      execFileSync(curvatel, ['--headless', '--keys', path.join(dir, 'keys'), '--snapshots',
                              path.join(dir, 'out')], {stdio: 'ignore'});
    } catch (e) {
      if (e.status !== 3) throw e;  // 3: the keys ran out, as a script may end
    }
    const names = fs.readdirSync(path.join(dir, 'out')).filter((n) => n.endsWith('.json')).sort();
    return names.map((name) => {
      const json = JSON.parse(fs.readFileSync(path.join(dir, 'out', name), 'utf8'));
      const png = json.mode === 'graphics' ? fs.readFileSync(path.join(dir, 'out', json.image))
                                           : null;
      return {json, png};
    });
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function openPage(url, viewport = {width: 1400, height: 1100}) {
  const page = await browser.newPage({viewport, acceptDownloads: true});
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  await page.goto(url);
  await waitForWait(page, 1);
  return page;
}

function waitForWait(page, count) {
  return page.waitForFunction((n) => window.curvatel && window.curvatel.waits >= n, count,
                              {timeout: 10000});
}

// Compares the canvas with a snapshot, in the page (one synchronous step, so that the
// cursor cannot blink in between). Resolves to null, or to what differs.
function compareScreen(page, snapshot) {
  const {json, png} = snapshot;
  return page.evaluate(async ({json, png}) => {
    const page = window.curvatel;
    const canvas = document.getElementById('screen');
    const W = 640, H = 480;
    let expected;
    if (json.mode === 'graphics') {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none',
                                              premultiplyAlpha: 'none'});
      const scratch = new OffscreenCanvas(W, H).getContext('2d');
      scratch.drawImage(bitmap, 0, 0);
      expected = scratch.getImageData(0, 0, W, H).data;
    } else {
      // The text picture: 80 x 25 cells of 8 x 16 pixels, stretched from 400 rows to
      // 480 by repeating rows (row y shows text row floor(y * 400 / 480)).
      const code = new Map(page.unicode.map((u, i) => [u, i]));
      expected = new Uint8ClampedArray(W * H * 4);
      for (let y = 0; y < H; ++y) {
        const textY = Math.floor(y * 400 / H), row = textY >> 4, line = textY & 15;
        const chars = Array.from(json.rows[row]);
        for (let column = 0; column < 80; ++column) {
          const fg = parseInt(json.colours[row][2 * column], 16);
          const bg = parseInt(json.colours[row][2 * column + 1], 16);
          const cursor = page.cursorShown && column === json.cursor[0] - 1 &&
                         row === json.cursor[1] - 1 && (line === 13 || line === 14);
          const bits = cursor ? 0xff : page.font[code.get(chars[column].codePointAt(0)) * 16 + line];
          for (let x = 0; x < 8; ++x) {
            const colour = page.colours[(bits & (0x80 >> x)) ? fg : bg];
            const at = (y * W + column * 8 + x) * 4;
            expected[at] = colour & 255;
            expected[at + 1] = (colour >>> 8) & 255;
            expected[at + 2] = (colour >>> 16) & 255;
            expected[at + 3] = 255;
          }
        }
      }
    }
    const actual = canvas.getContext('2d').getImageData(0, 0, W, H).data;
    let differing = 0, first = null;
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
          actual[i + 2] !== expected[i + 2]) {
        if (!first) first = {x: (i / 4) % W, y: Math.floor(i / 4 / W)};
        ++differing;
      }
    }
    return differing ? `${json.mode} screen: ${differing} pixels differ, the first at ` +
                       `(${first.x}, ${first.y})` : null;
  }, {json, png: png ? png.toString('base64') : null});
}

// A key of a key script, as the user would type it.
async function press(page, ch) {
  if (ch === '\n') await page.keyboard.press('Enter');
  else if (ch === '\b') await page.keyboard.press('Backspace');
  else await page.keyboard.type(ch);
}

// Types the keys one at a time, each once the program waits for it; every wait at the
// start of a line or for a single key press is compared with the next snapshot, its
// bells with the bells the page sounded meanwhile. `atScreen(index, snapshot)` runs at
// each compared screen before its key. Returns the number of screens compared.
async function play(page, keys, snapshots, atScreen = async () => {}) {
  let waits = await page.evaluate(() => window.curvatel.waits);
  let bells = 0, screen = 0;
  for (const ch of Array.from(keys)) {
    const state = await page.evaluate(() => ({reason: curvatel.reason, bells: curvatel.bells}));
    if (state.reason !== LINE_CONTINUES) {
      assert.ok(screen < snapshots.length, `more screens in the browser than headless`);
      const difference = await compareScreen(page, snapshots[screen]);
      assert.equal(difference, null, `screen ${screen + 1}: ${difference}`);
      assert.equal(state.bells - bells, snapshots[screen].json.bells, `bells at screen ${screen + 1}`);
      bells = state.bells;
      await atScreen(screen, snapshots[screen]);
      ++screen;
    }
    await press(page, ch);
    // The key is taken once the program waits again, or has ended.
    await page.waitForFunction((n) => curvatel.waits > n || curvatel.endedWith !== null, waits,
                               {timeout: 10000});
    waits = await page.evaluate(() => curvatel.waits);
  }
  return screen;
}

const scripts = fs.readdirSync(path.join(testsDir, 'golden', 'keys'))
                    .filter((n) => n.endsWith('.keys')).map((n) => n.slice(0, -5)).sort();

describe('golden scripts in the browser', () => {
  for (const name of scripts) {
    test(name, async () => {
      const keys = fs.readFileSync(path.join(testsDir, 'golden', 'keys', `${name}.keys`), 'utf8');
      const snapshots = headlessSnapshots(keys);
      // One script runs on the single file from file://, the others on the site.
      const single = name === 'analyses';
      const page = await openPage(single ? pathToFileURL(path.join(buildWeb, 'curvatel.html')).href
                                         : siteUrl);
      let saved = false;
      const compared = await play(page, keys, snapshots, async (index, snapshot) => {
        // "Salva immagine" is offered on graphics pages only.
        assert.equal(await page.isEnabled('#save'), snapshot.json.mode === 'graphics',
                     `Salva immagine at screen ${index + 1}`);
        if (name !== 'graphs' || saved || snapshot.json.mode !== 'graphics') return;
        // "Salva immagine" on the first graph page: the headless PNG, byte for byte.
        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.click('#save')]);
        assert.deepEqual(fs.readFileSync(await download.path()), snapshot.png);
        saved = true;
      });
      assert.equal(compared, snapshots.length, 'screens compared');
      if (name === 'graphs') assert.ok(saved, 'an image was saved');
      // Entry 16 ends every golden script: the page says so and offers to start again.
      const ended = await page.evaluate(() => curvatel.endedWith);
      assert.deepEqual(ended, {status: 0, message: ''});
      assert.equal(await page.textContent('#ended-text'), 'Il programma è terminato.');
      await page.click('#again');
      await waitForWait(page, 1);
      assert.equal(await compareScreen(page, snapshots[0]), null, 'the title screen again');
      assert.deepEqual(page.errors, []);
      if (single) {
        // Nothing but the file itself: no server, no network.
        assert.deepEqual(page.requests.filter((u) => !/^(file|data|blob):/.test(u)), []);
      }
      await page.close();
    });
  }
});

describe('keys', () => {
  test('accented letters, ignored keys and the blinking cursor', async () => {
    const page = await openPage(siteUrl);
    const snapshots = headlessSnapshots('\n8\nèàùé\n');
    await play(page, '\n8\n', snapshots);
    // At the prompt of the new function: keys that type nothing are ignored.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('F2');
    await page.keyboard.press('Control+b');
    await page.keyboard.type('€');  // no code page 437 character
    const cdp = await page.context().newCDPSession(page);
    // è through the text field (the input event of an on-screen keyboard), à as a key
    // whose key is the letter (AltGr or an accented key), ù through an input method's
    // composition, as dead keys give it.
    await page.keyboard.insertText('è');
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'à', text: 'à'});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'à'});
    await cdp.send('Input.imeSetComposition', {text: '`', selectionStart: 1, selectionEnd: 1});
    await cdp.send('Input.insertText', {text: 'ù'});
    await page.keyboard.type('é');
    const waits = await page.evaluate(() => curvatel.waits);
    await page.keyboard.press('Enter');
    await waitForWait(page, waits + 1);
    const last = snapshots[snapshots.length - 1];
    assert.equal(await compareScreen(page, last), null);
    // The cursor blinks at the colour prompt: seen both on and off within a second.
    const seen = await page.evaluate(async () => {
      const states = new Set();
      for (let i = 0; i < 20; ++i) {
        states.add(curvatel.cursorShown);
        await new Promise((r) => setTimeout(r, 50));
      }
      return [...states].sort();
    });
    assert.deepEqual(seen, [false, true]);
    assert.equal(await compareScreen(page, last), null, 'the screen while the cursor blinks');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the bell sounds through Web Audio', async () => {
    const page = await openPage(siteUrl);
    await page.evaluate(() => {
      window.beeps = [];
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (...args) {
        window.beeps.push({type: this.type, frequency: this.frequency.value});
        return start.apply(this, args);
      };
    });
    // A word that is not a number at the menu: the message and the bell.
    await play(page, '\nabc\n', headlessSnapshots('\nabc\n'));
    const beeps = await page.evaluate(() => window.beeps);
    assert.deepEqual(beeps, [{type: 'square', frequency: 896}]);
    await page.close();
  });
});

describe('study', () => {
  // The study is a module of its own: study.js beside the site's page, an inert script
  // element in the single file.
  for (const where of ['site', 'single file']) {
    test(`Studio delle funzioni opens the study of the functions in memory (${where})`, async () => {
      const page = await openPage(where === 'site' ? siteUrl
                                  : pathToFileURL(path.join(buildWeb, 'curvatel.html')).href);
      // A new function one, then the study at the menu: the native report of both texts
      // over the frame's x interval.
      await play(page, '\n8\nx*x*x/10-x\n10\n', headlessSnapshots('\n8\nx*x*x/10-x\n10\n'));
      const [report] = await Promise.all([page.waitForEvent('popup'), page.click('#study')]);
      await report.waitForFunction(() => document.title === 'Studio di funzione');
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-study-'));
      try {
        fs.writeFileSync(path.join(dir, 'functions'), 'x*x*x/10-x\nx*x-2\n');
        const expected = execFileSync(curvatel, ['--study-file', path.join(dir, 'functions'),
                                                 '--from', '-10', '--to', '10', '--format', 'html']);
        const shown = await page.evaluate(() => curvatel.studyHtml());
        assert.equal(shown, expected.toString('utf8'));
        assert.ok((await report.textContent('body')).includes('x*x*x/10-x'), 'the report shown');
        // Each graph with its interactive graph beside it, from the site and the single file.
        await report.waitForSelector('.explorer svg[data-view]');
        assert.equal(await report.locator('.explorer').count(), 2);
      } finally {
        fs.rmSync(dir, {recursive: true, force: true});
      }
      // The report is a page of its own, not a blank one, with its buttons.
      assert.notEqual(report.url(), 'about:blank');
      assert.equal(await report.isEnabled('#download'), true);
      // The page of examples opens from the single file too.
      const [help] = await Promise.all([page.waitForEvent('popup'), page.click('#help-link')]);
      await help.waitForFunction(() => document.querySelector('h1') !== null);
      assert.match(await help.textContent('h1'), /Come si scrivono le funzioni/);
      // The program goes on: its menu still takes keys.
      assert.equal(await page.evaluate(() => curvatel.endedWith), null);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('phones', () => {
  test('the screen takes the width of the device, 4:3', async () => {
    const context = await browser.newContext({viewport: {width: 390, height: 844},
                                              deviceScaleFactor: 3, isMobile: true,
                                              hasTouch: true});
    const page = await context.newPage();
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    const box = await page.locator('#view').boundingBox();
    // Within a few pixels: the width is one of whole CSS and device pixels.
    assert.ok(box.width >= 386 && box.width <= 390, `${box.width}`);
    assert.equal(box.height, box.width * 3 / 4);
    // A tap on the screen focuses the text field that raises the on-screen keyboard.
    await page.tap('#box');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    await context.close();
  });

  test('an on-screen keyboard that composes words and corrects them', async () => {
    const context = await browser.newContext({viewport: {width: 390, height: 844},
                                              isMobile: true, hasTouch: true});
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    // A tap on the title ("Batti un tasto per continuare") is its key.
    const snapshots = headlessSnapshots('\n8\ncos(x)\n');
    assert.equal(await compareScreen(page, snapshots[0]), null);
    await page.tap('#box');
    await waitForWait(page, 2);
    await play(page, '8\n', snapshots.slice(1));
    // The keyboard composes "sin" letter by letter, then its correction replaces the
    // word with "cos(x)", which it commits.
    const cdp = await context.newCDPSession(page);
    const before = await page.evaluate(() => curvatel.waits);
    for (const text of ['s', 'si', 'sin']) {
      await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length,
                                                 selectionEnd: text.length});
    }
    // Each letter is typed as it is composed: the program has taken three keys.
    await waitForWait(page, before + 3);
    await cdp.send('Input.imeSetComposition', {text: 'cos(x)', selectionStart: 6,
                                               selectionEnd: 6});
    await cdp.send('Input.insertText', {text: 'cos(x)'});
    const waits = await page.evaluate(() => curvatel.waits);
    await page.keyboard.press('Enter');
    await waitForWait(page, waits + 1);
    assert.equal(await compareScreen(page, snapshots[snapshots.length - 1]), null);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// ---- The page around the screen ------------------------------------------------

// A second server on a folder of its own; resolves to {url, stop}. A port may be given,
// to serve a new build again at the same address.
// `requests` lists what it answered: [path, status] in order.
function serve(folder, port = 0) {
  const child = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                  '--directory', folder], {stdio: ['ignore', 'pipe', 'pipe']});
  const requests = [];
  let logged = '';
  child.stderr.on('data', (chunk) => {
    logged += chunk;
    let end;
    while ((end = logged.indexOf('\n')) >= 0) {
      const m = /"GET (\S+) HTTP\/[\d.]+" (\d+)/.exec(logged.slice(0, end));
      if (m) requests.push([m[1], Number(m[2])]);
      logged = logged.slice(end + 1);
    }
  });
  return new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        resolve({url: `http://127.0.0.1:${m[1]}/`, port: Number(m[1]), requests,
                 stop: () => new Promise((done) => {
                   if (child.exitCode !== null || child.signalCode !== null) return done();
                   child.on('exit', done);
                   try {
                     process.kill(child.pid, 'SIGTERM');
                   } catch (e) {
                     if (e.code !== 'ESRCH') throw e;  // it has just ended
                   }
                 })});
      }
    });
    child.on('exit', (code) => reject(new Error(`http.server ended with ${code}`)));
  });
}

async function newPage(options) {
  const context = await browser.newContext({acceptDownloads: true, ...options});
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  return page;
}

// Keys typed one at a time, each once the program waits; resolves when it waits again.
async function typeKeys(page, keys) {
  for (const ch of Array.from(keys)) {
    const waits = await page.evaluate(() => curvatel.waits);
    await press(page, ch);
    await page.waitForFunction((n) => curvatel.waits > n || curvatel.endedWith !== null, waits,
                               {timeout: 10000});
  }
}

// The screen as shown, in device pixels: {mode, scale, width, height, cssWidth}.
function shownScreen(page) {
  return page.evaluate(() => {
    const s = curvatel.scaling;
    const box = document.getElementById('box').getBoundingClientRect();
    return {mode: s.mode, scale: s.scale, width: s.devicePixels[0], height: s.devicePixels[1],
            cssWidth: box.width, cssHeight: box.height, placement: curvatel.placement};
  });
}

describe('the screen in the window', () => {
  const cases = [
    // [viewport, device pixel ratio, the least scale of the page in CSS pixels]
    [{width: 1366, height: 768}, 1, 1.4],
    [{width: 1920, height: 1080}, 1, 2],
    [{width: 1366, height: 768}, 2, 1.4],
  ];
  for (const [viewport, ratio, least] of cases) {
    test(`${viewport.width} x ${viewport.height} at ${ratio} device pixels a pixel`, async () => {
      const page = await newPage({viewport, deviceScaleFactor: ratio});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      const shown = await shownScreen(page);
      assert.ok(shown.cssWidth >= least * 640, `${shown.cssWidth} CSS pixels wide`);
      // As many device pixels as the CSS size gives: a device pixel ratio of 2 shows
      // twice as many device pixels a side, never a smaller screen.
      assert.ok(Math.abs(shown.width - shown.cssWidth * ratio) <= 1, JSON.stringify(shown));
      assert.ok(shown.width >= least * 640 * ratio);
      assert.equal(Math.round(shown.width * 3 / 4), shown.height);
      // Wide windows have the buttons beside the screen, and the whole screen shows.
      assert.equal(shown.placement, 'beside');
      assert.ok(shown.cssHeight <= viewport.height);
      // The canvas still holds the page one to one.
      assert.deepEqual(await page.evaluate(() => {
        const c = document.getElementById('screen');
        return [c.width, c.height];
      }), [640, 480]);
      await page.context().close();
    });
  }

  test('browser zoom at 200 % makes the screen no smaller', async () => {
    // Zoom halves the window in CSS pixels and doubles the device pixels of each.
    const sizes = [];
    for (const [viewport, ratio] of [[{width: 1366, height: 768}, 1], [{width: 683, height: 384}, 2]]) {
      const page = await newPage({viewport, deviceScaleFactor: ratio});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      sizes.push((await shownScreen(page)).width);
      // The buttons stay inside the window.
      assert.ok(await page.evaluate(() => document.getElementById('full').getBoundingClientRect().right <=
                                          document.documentElement.clientWidth));
      await page.context().close();
    }
    assert.ok(sizes[1] >= sizes[0], `${sizes[1]} device pixels at 200 %, ${sizes[0]} at 100 %`);
  });

  // Every row of every glyph of the menu shows where the screen is scaled smoothly,
  // above one to one (a Chromebook) and below it (a phone at one device pixel a pixel):
  // each row of the view is close to the whole-scale picture reduced by area averaging
  // to the same size, which a nearest-neighbour reduction, dropping rows, is not.
  for (const viewport of [{width: 1366, height: 768}, {width: 390, height: 844}]) {
    test(`a smooth scale keeps every row of the glyphs (${viewport.width} x ${viewport.height})`,
         async () => {
      const page = await newPage({viewport});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      await typeKeys(page, '\n');  // the menu
      const shown = await shownScreen(page);
      assert.equal(shown.mode, 'smooth');
      // The canvas shown is the screen's image for screen readers, the other is hidden
      // (so in every mode).
      assert.deepEqual(await page.evaluate(() => ['view', 'screen'].map((id) => {
        const c = document.getElementById(id);
        return [c.getAttribute('role'), c.getAttribute('aria-label') !== null,
                c.getAttribute('aria-hidden')];
      })), [['img', true, null], [null, false, 'true']]);
      const rows = await page.evaluate(async () => {
        curvatel.present();
        const view = document.getElementById('view');
        const W = view.width, H = view.height;
        const shownPixels = view.getContext('2d').getImageData(0, 0, W, H).data;
        const source = document.getElementById('screen').getContext('2d')
                           .getImageData(0, 0, 640, 480).data;
        const grey = (d, i) => (d[i] + d[i + 1] + d[i + 2]) / 3;
        // Area averaging of the 640 x 480 picture (the same as of any whole scale of it)
        // to W x H: each output pixel the mean of the source area it covers.
        const weights = (n, from) => {
          const list = [], step = from / n;
          for (let o = 0; o < n; ++o) {
            const a = o * step, b = a + step, parts = [];
            for (let s = Math.floor(a); s < Math.min(Math.ceil(b), from); ++s) {
              const w = Math.min(b, s + 1) - Math.max(a, s);
              if (w > 1e-9) parts.push([s, w / step]);
            }
            list.push(parts);
          }
          return list;
        };
        const wx = weights(W, 640), wy = weights(H, 480);
        const across = new Float64Array(W * 480);
        for (let y = 0; y < 480; ++y) {
          for (let o = 0; o < W; ++o) {
            let sum = 0;
            for (const [s, w] of wx[o]) sum += w * grey(source, (y * 640 + s) * 4);
            across[y * W + o] = sum;
          }
        }
        const averaged = new Float64Array(W * H);
        for (let o = 0; o < H; ++o) {
          for (let x = 0; x < W; ++x) {
            let sum = 0;
            for (const [s, w] of wy[o]) sum += w * across[s * W + x];
            averaged[o * W + x] = sum;
          }
        }
        // The mean difference of each row from the averaged picture; the worst row.
        const worst = (pixel) => {
          let most = 0;
          for (let y = 0; y < H; ++y) {
            let sum = 0;
            for (let x = 0; x < W; ++x) sum += Math.abs(pixel(x, y) - averaged[y * W + x]);
            most = Math.max(most, sum / W);
          }
          return most;
        };
        const nearest = (x, y) => grey(source, (Math.floor((y + 0.5) * 480 / H) * 640 +
                                                Math.floor((x + 0.5) * 640 / W)) * 4);
        return {view: worst((x, y) => grey(shownPixels, (y * W + x) * 4)),
                nearest: worst(nearest)};
      });
      assert.ok(rows.view < 1.5, `the worst row differs by ${rows.view.toFixed(2)} on average`);
      assert.ok(rows.nearest > 5, `nearest neighbour: ${rows.nearest.toFixed(2)}`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  test('Schermo intero: the program fills the screen, the buttons come when called', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await page.click('#full');
    await page.waitForFunction(() => curvatel.placement === 'full');
    assert.equal(await page.textContent('#full'), 'Esci dallo schermo intero (Esc)');
    const shown = await shownScreen(page);
    assert.ok(shown.cssHeight >= 0.85 * 768, `${shown.cssHeight}`);
    // The buttons are hidden after a while, and come back with the pointer.
    await page.waitForFunction(() => getComputedStyle(document.getElementById('side')).display === 'none',
                               null, {timeout: 5000});
    await page.mouse.move(300, 300);
    await page.mouse.move(320, 310);
    assert.equal(await page.isVisible('#full'), true);
    await page.click('#full');
    await page.waitForFunction(() => curvatel.placement === 'beside');
    assert.equal(await page.textContent('#full'), 'Schermo intero');
    await page.context().close();
  });

  // The on-screen keyboard open takes the lower part of the window: the line being
  // typed stays on the screen, in sight, at 4 CSS pixels a character or more, with no
  // scroll bar; the buttons are folded behind one, and every button is 44 px tall.
  for (const viewport of [{width: 390, height: 450}, {width: 844, height: 200}]) {
    test(`a phone with its keyboard open (${viewport.width} x ${viewport.height}) keeps the typed line in sight`,
         async () => {
      const page = await newPage({viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      await typeKeys(page, '\n8\nx^2-4\n10\n8\nsin(');
      await page.waitForFunction(() => !document.getElementById('guide').hidden);
      const seen = await page.evaluate(() => {
        const view = document.getElementById('view').getBoundingClientRect();
        const box = document.getElementById('box').getBoundingClientRect();
        const rows = curvatel.screenText.replace(/\n+$/, '').split('\n');
        const row = rows.length - 1;
        const root = document.documentElement;
        return {typed: rows[row], top: view.top + row * view.height / 25,
                bottom: view.top + (row + 1) * view.height / 25, box: [box.top, box.bottom],
                height: root.clientHeight, character: view.width / 80, folded: curvatel.folded,
                over: [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight],
                buttons: Array.from(document.querySelectorAll('button')).filter((b) => b.offsetParent)
                              .map((b) => b.getBoundingClientRect().height)};
      });
      const where = JSON.stringify(seen);
      assert.match(seen.typed, /Scrivi la 1\^ funzione: y= sin\($/, where);
      assert.ok(seen.top >= Math.max(0, seen.box[0]) && seen.bottom <= Math.min(seen.height, seen.box[1]),
                where);
      assert.ok(seen.character >= 4, where);
      assert.deepEqual(seen.over, [0, 0], where);
      assert.equal(seen.folded, true, where);
      assert.ok(seen.buttons.length && seen.buttons.every((h) => h >= 44), where);
      // The buttons come from the fold, and fold again once used.
      await page.tap('#more');
      assert.equal(await page.isVisible('#study'), true);
      await page.context().close();
    });
  }

  test('the report fits a phone\'s width', async () => {
    const page = await newPage({viewport: {width: 390, height: 844}, deviceScaleFactor: 2,
                                isMobile: true, hasTouch: true});
    const text = Buffer.from('(x*x-6*x+7)/(x-3)', 'latin1').toString('hex');
    await page.goto(`${siteUrl}studio.html#f=${text}&a=-10&b=10&n=x.html`);
    await page.waitForFunction(() => window.curvatelReport && curvatelReport.shown, null,
                               {timeout: 30000});
    assert.ok(await page.evaluate(() => document.querySelector('#report svg') !== null));
    assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth,
                                                document.documentElement.clientWidth]), [390, 390]);
    await page.context().close();
  });

  test('a phone in portrait: the full width at the top, the buttons below', async () => {
    const page = await newPage({viewport: {width: 390, height: 844}, deviceScaleFactor: 3,
                                isMobile: true, hasTouch: true});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    const shown = await shownScreen(page);
    assert.equal(shown.placement, 'below');
    assert.ok(shown.cssWidth >= 388, `${shown.cssWidth}`);
    const top = await page.evaluate(() => document.getElementById('box').getBoundingClientRect().top);
    assert.ok(top < 8, `the screen starts ${top} pixels down`);
    // In landscape the screen fills the height, the buttons beside it.
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => curvatel.placement === 'beside');
    const landscape = await shownScreen(page);
    assert.ok(landscape.cssHeight >= 0.85 * (390 - 16), `${landscape.cssHeight}`);
    await page.context().close();
  });
});

describe('reading aloud', () => {
  // The names of the accessibility tree's nodes, as a screen reader gets them.
  async function spoken(page) {
    const cdp = await page.context().newCDPSession(page);
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && n.name && n.name.value)
                .map((n) => n.name.value.replace(/\s+/g, ' ').trim());
  }

  test('the menu rows and a graphics page\'s texts are in the accessibility tree', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    const snapshots = headlessSnapshots('\n1\n');
    await typeKeys(page, '\n');
    let names = await spoken(page);
    // The menu's rows without the frames' box-drawing characters.
    const menuRows = snapshots[1].json.rows.map((r) => r.replace(/[\u2500-\u259f]+/g, ' ')
                                                     .replace(/\s+/g, ' ').trim()).filter((r) => r);
    assert.ok(menuRows.length > 16);
    for (const row of menuRows) assert.ok(names.includes(row), `menu row "${row}"`);
    // No run of more than three box-drawing characters in what is read.
    assert.ok(!names.some((n) => /[\u2500-\u257f]{4}/.test(n)), 'box-drawing runs');
    // What changes is announced in a polite live region.
    assert.equal(await page.getAttribute('#reader-news', 'aria-live'), 'polite');
    // A key typed at the menu is announced as itself, not with its whole row.
    await typeKeys(page, '1');
    assert.equal(await page.evaluate(() => curvatel.announced), '1');
    await typeKeys(page, '\n');
    names = await spoken(page);
    const texts = snapshots[2].json.texts.map((t) => t.text.replace(/\s+/g, ' ').trim());
    assert.ok(texts.length > 3);
    for (const text of texts) assert.ok(names.includes(text), `page text "${text}"`);
    assert.ok(names.some((n) => n.startsWith('Pagina grafica: il grafico della funzione uno (y = ')),
              'the description of the page');
    // A graph drawn over it: the page is described by both its curves.
    await typeKeys(page, 'k9\ns\n');
    names = await spoken(page);
    assert.ok(names.some((n) => n.startsWith('Pagina grafica: il grafico della funzione uno ' +
                                             '(y = sin(x)) e il grafico della funzione due ' +
                                             '(y = x*x-2), nel riferimento')), JSON.stringify(names));
    // The menu's rows are gone from what is read.
    const entryRow = menuRows.find((r) => r.includes('Massimi e minimi'));
    assert.ok(entryRow && !names.includes(entryRow));
    await page.context().close();
  });
});

describe('guidance on the function typed', () => {
  // The guidance on the last function typed, once the page has had the reading back.
  async function guidanceAfter(page, keys) {
    const before = await page.evaluate(() => curvatel.guided || 0);
    await typeKeys(page, keys);
    await page.waitForFunction((n) => curvatel.guided > n, before, {timeout: 10000});
    return page.evaluate(() => ({guidance: curvatel.guidance,
                                 shown: !document.getElementById('guide').hidden,
                                 text: document.getElementById('guide').textContent}));
  }

  test('x^2-4 at entry 8 is warned of, x*x-4 is not, and the screens stay', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    // Each function is followed by its colour.
    const keys = '\n8\nx^2-4\n14\n11\nsen(x)\n2\n8\nx*x-4\n';
    const snapshots = headlessSnapshots(keys);
    let g = await guidanceAfter(page, '\n8\nx^2-4\n');
    assert.ok(g.shown);
    assert.match(g.text, /La funzione uno si legge diversamente/);
    assert.match(g.text, /La x all'inizio del testo, sola e seguita da "\^"/);
    assert.equal(g.guidance.advised, '(x)^2-4');
    // It stays while other keys are typed, until the next function.
    await typeKeys(page, '14\n');
    assert.equal(await page.isVisible('#guide'), true);
    // A spelling the language does not have, at entry 11.
    g = await guidanceAfter(page, '11\nsen(x)\n');
    assert.match(g.text, /La funzione due/);
    assert.match(g.text, /il seno si scrive sin, non sen/);
    assert.equal(g.guidance.advised, 'sin(x)');
    await typeKeys(page, '2\n');
    g = await guidanceAfter(page, '8\nx*x-4\n');
    assert.equal(g.shown, false);
    assert.equal(g.guidance, null);
    // The program's own screens are those of the headless run.
    assert.equal(await compareScreen(page, snapshots[snapshots.length - 1]), null);
    // The line under the screen links to the examples, a page of the site.
    const [help] = await Promise.all([page.waitForEvent('popup'), page.click('#help-link')]);
    await help.waitForLoadState();
    assert.equal(new URL(help.url()).pathname, '/aiuto.html');
    assert.match(await help.textContent('h1'), /Come si scrivono le funzioni/);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe('offline', () => {
  test('after one visit the site starts, studies and starts again without the network; ' +
       'a new build replaces the cache', async () => {
    // A copy of the site on a server of its own, stopped while the network is off.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-offline-'));
    fs.cpSync(path.join(buildWeb, 'site'), folder, {recursive: true});
    let site = await serve(folder);
    const page = await newPage({viewport: {width: 1366, height: 768}});
    try {
      await page.goto(site.url);
      await waitForWait(page, 1);
      // The worker has taken over the page and kept every file of the site.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                 null, {timeout: 10000});
      const files = JSON.parse(/var FILES = (\[.*\]);/.exec(
          fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1].replace(/'/g, '"'));
      assert.ok(files.includes('study.wasm') && files.includes('studio.html'));
      const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return {names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname)};
      });
      assert.equal(cached.names.length, 1);
      assert.match(cached.names[0], /^curvatel-[0-9a-f]{16}$/);
      assert.deepEqual(cached.urls.sort(),
                       files.map((f) => (f === './' ? '/' : '/' + f)).sort());
      // The first visit downloads each file once: what the page had already loaded the
      // worker only checks (304).
      const downloads = {};
      for (const [where, status] of site.requests) {
        if (status === 200) downloads[where] = (downloads[where] || 0) + 1;
      }
      assert.ok(Object.values(downloads).every((n) => n === 1), JSON.stringify(site.requests));
      assert.ok(downloads['/index.wasm'] === 1 && downloads['/study.wasm'] === 1,
                JSON.stringify(site.requests));

      await site.stop();
      await page.context().setOffline(true);
      await page.reload();
      await waitForWait(page, 1);
      await typeKeys(page, '\n8\nx*x*x/10-x\n10\n');
      const [report] = await Promise.all([page.waitForEvent('popup'), page.click('#study')]);
      await report.waitForFunction(() => document.title === 'Studio di funzione');
      assert.ok((await report.textContent('#report')).includes('x*x*x/10-x'));
      await report.close();
      await typeKeys(page, '16\n');
      await page.click('#again');
      await waitForWait(page, 1);
      assert.equal(await page.evaluate(() => curvatel.endedWith), null);
      const title = headlessSnapshots('\n');
      assert.equal(await compareScreen(page, title[0]), null);

      // A new build at the same address: its worker fills a cache of its own name, takes
      // over (this is the site's only page, and nothing is typed yet) and deletes the old
      // cache; the page loads again, whole from the new build, and says so.
      const old = cached.names[0];
      fs.writeFileSync(path.join(folder, 'aiuto.html'),
                       fs.readFileSync(path.join(folder, 'aiuto.html'), 'utf8') + '<!-- new -->\n');
      fs.writeFileSync(path.join(folder, 'sw.js'),
                       fs.readFileSync(path.join(folder, 'sw.js'), 'utf8')
                           .replace(/curvatel-[0-9a-f]{16}/, 'curvatel-0123456789abcdef'));
      // Built later than the first: http.server answers by the files' times.
      const later = new Date(Date.now() + 60000);
      for (const name of ['aiuto.html', 'sw.js']) fs.utimesSync(path.join(folder, name), later, later);
      site = await serve(folder, site.port);
      await page.context().setOffline(false);
      await page.reload();
      await page.waitForFunction(() => window.curvatel && curvatel.updatedNotice === true, null,
                                 {timeout: 20000});
      await waitForWait(page, 1);
      assert.equal(await page.isVisible('#updated'), true);
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['curvatel-0123456789abcdef']);
      await site.stop();
      await page.context().setOffline(true);
      const help = await page.evaluate(() => fetch('aiuto.html').then((r) => r.text()));
      assert.ok(help.endsWith('<!-- new -->\n'), `the new build's page: ${help.slice(-40)}`);
      assert.ok(!(await page.evaluate(() => caches.keys())).includes(old));
      assert.deepEqual(page.errors, []);
    } finally {
      await page.context().close();
      await site.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

  test('a page at work keeps its build whole; the next load takes the new one', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-update-'));
    fs.cpSync(path.join(buildWeb, 'site'), folder, {recursive: true});
    let site = await serve(folder);
    const page = await newPage({viewport: {width: 1366, height: 768}});
    page.on('dialog', (dialog) => dialog.accept());
    try {
      await page.goto(site.url);
      await waitForWait(page, 1);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                 {timeout: 10000});
      await typeKeys(page, '\n8\nx*x*x/10-x\n10\n');
      // A new build: every file of the site changed, the study's module among them.
      const later = new Date(Date.now() + 60000);
      for (const name of ['study.js', 'aiuto.html']) {
        fs.appendFileSync(path.join(folder, name), name.endsWith('.js') ? '\n// new\n' : '<!-- new -->\n');
        fs.utimesSync(path.join(folder, name), later, later);
      }
      fs.writeFileSync(path.join(folder, 'sw.js'), fs.readFileSync(path.join(folder, 'sw.js'), 'utf8')
                           .replace(/curvatel-[0-9a-f]{16}/, 'curvatel-0123456789abcdef'));
      fs.utimesSync(path.join(folder, 'sw.js'), later, later);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
                                           .then((r) => r.waiting !== null), null, {timeout: 10000});
      // The page at work still gets its own build's files, and studies with them.
      const old = await page.evaluate(() => Promise.all(['study.js', 'aiuto.html'].map(
          (f) => fetch(f).then((r) => r.text()))));
      assert.ok(!old[0].endsWith('// new\n') && !old[1].endsWith('<!-- new -->\n'));
      const [report] = await Promise.all([page.waitForEvent('popup'), page.click('#study')]);
      await report.waitForFunction(() => window.curvatelReport && curvatelReport.shown);
      assert.ok((await report.textContent('#report')).includes('x*x*x/10-x'));
      await report.close();
      // The next load is the new build, whole.
      await page.reload();
      await page.waitForFunction(() => window.curvatel && curvatel.updatedNotice === true, null,
                                 {timeout: 20000});
      const now = await page.evaluate(() => Promise.all(['study.js', 'aiuto.html'].map(
          (f) => fetch(f).then((r) => r.text()))));
      assert.ok(now[0].endsWith('// new\n') && now[1].endsWith('<!-- new -->\n'));
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['curvatel-0123456789abcdef']);
    } finally {
      await page.context().close();
      await site.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

  test('the site installs as an app', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               {timeout: 10000});
    const cdp = await page.context().newCDPSession(page);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    // Only what the tests' private window itself gives.
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    await page.context().close();
  });
});

describe('the study in a worker', () => {
  // Both functions: a hard one (a second or so of study) and one.
  const hard = 'sin(9*(x)^2)*cos(7*(x)^3)+sin(11*(x)^2)*cos(13*(x)^3)+sin(17*(x)^2)*' +
               'cos(19*(x)^3)+sin(23*(x)^2)*cos(29*(x)^3)';

  // The report's page studies and lays out the report in a browsing context of its
  // own: the program's page goes on, with no gap over 100 ms between its timer's
  // ticks, through a slow study and through 1/sin(1000*x), whose report is large.
  for (const [one, least] of [[hard, 300], ['1/sin(1000*x)', 100]]) {
    test(`the page keeps taking keys and drawing while the study of ${one} runs`, async () => {
      const page = await newPage({viewport: {width: 1366, height: 768}});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      await typeKeys(page, `\n8\n${one}\n10\n`);
      // Timer ticks every 10 ms; keys typed while the study runs.
      await page.evaluate(() => {
        window.ticks = [];
        window.tickTimer = setInterval(() => window.ticks.push(performance.now()), 10);
      });
      const [report] = await Promise.all([page.waitForEvent('popup'), page.click('#study')]);
      const waits = await page.evaluate(() => curvatel.waits);
      await page.keyboard.type('1');  // the menu takes it meanwhile
      await page.waitForFunction((n) => curvatel.waits > n, waits, {timeout: 2000});
      await report.waitForFunction(() => window.curvatelReport && curvatelReport.shown, null,
                                   {timeout: 60000});
      const timing = await report.evaluate(() => ({
        span: curvatelReport.builtAt - curvatelReport.startedAt,
        slice: curvatelReport.longestSlice, elements: curvatelReport.elements}));
      const most = await page.evaluate(() => {
        clearInterval(window.tickTimer);
        const t = window.ticks;
        let most = 0;
        for (let i = 1; i < t.length; ++i) most = Math.max(most, t[i] - t[i - 1]);
        return most;
      });
      assert.ok(timing.span > least, `the study and its report took ${timing.span} ms`);
      assert.ok(most < 100, `a gap of ${most} ms between ticks`);
      // The report is built a slice at a time.
      assert.ok(timing.slice < 50, `a slice of ${timing.slice} ms`);
      // The report's page is a page of the site, with no opener, with Stampa and Scarica;
      // Scarica gives the study's HTML in a file named after the functions.
      assert.equal(new URL(report.url()).pathname, '/studio.html');
      assert.equal(await report.evaluate(() => window.opener), null);
      assert.equal(await report.isEnabled('#print'), true);
      const [download] = await Promise.all([report.waitForEvent('download'),
                                            report.click('#download')]);
      assert.equal(download.suggestedFilename(),
                   `curvatel-studio-${one.replace(/[*/]/g, '_').slice(0, 80)}_x_x-2.html`);
      assert.equal(fs.readFileSync(await download.path(), 'utf8'),
                   await page.evaluate(() => curvatel.studyHtml()));
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  test('one function or the other; a text that cannot be read; a module that cannot load',
       async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n8\nsen(x)\n10\n');
    const study = async (which) => {
      await page.selectOption('#which', which);
      const [report] = await Promise.all([page.waitForEvent('popup'), page.click('#study')]);
      await report.waitForFunction(() => document.getElementById('notice').textContent !==
                                         'Calcolo in corso...');
      const shown = {notice: await report.textContent('#notice'),
                     report: await report.textContent('#report')};
      await report.close();
      return shown;
    };
    let shown = await study('1');
    assert.match(shown.notice, /^Non si può studiare la funzione uno: il testo non si legge/);
    assert.match(shown.notice, /il seno si scrive sin, non sen/);
    assert.equal(shown.report, '');
    shown = await study('2');
    assert.ok(shown.report.includes('x*x-2') && !shown.report.includes('sen(x)'));
    await page.context().close();
    // The module is missing (a site copied without it, or offline before any visit).
    const missing = await newPage({viewport: {width: 1366, height: 768}, serviceWorkers: 'block'});
    await missing.context().route('**/study.js', (route) => route.fulfill({status: 404, body: ''}));
    await missing.goto(siteUrl);
    await waitForWait(missing, 1);
    const [report] = await Promise.all([missing.waitForEvent('popup'), missing.click('#study')]);
    await report.waitForFunction(() => /caricare/.test(document.getElementById('notice').textContent));
    assert.match(await report.textContent('#notice'),
                 /^Non è stato possibile caricare il modulo dello studio/);
    assert.equal(await missing.isEnabled('#study'), true);
    await missing.context().close();
  });
});

describe('robustness', () => {
  test('the page refuses to run inside a frame of another site', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-frame-'));
    fs.writeFileSync(path.join(folder, 'index.html'),
                     `<!doctype html><iframe src="${siteUrl}" width="800" height="600"></iframe>`);
    const other = await serve(folder);
    const page = await newPage({viewport: {width: 1000, height: 700}});
    try {
      await page.goto(other.url);
      const frame = page.frameLocator('iframe');
      await frame.locator('#framed').waitFor();
      assert.equal(await frame.locator('#main').isHidden(), true);
      assert.equal(await frame.locator('#framed-link').getAttribute('href'), siteUrl);
      await page.waitForTimeout(300);
      assert.ok(!page.requests.some((u) => u.endsWith('.wasm')), 'no program fetched');
      const waits = await page.frames()[1].evaluate(() => window.curvatel.waits);
      assert.equal(waits, 0);
    } finally {
      await page.context().close();
      await other.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

  test('a paste of 1,000,000 characters is taken, capped, within a second', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n8\n');
    const huge = 'x'.repeat(1000000);
    for (const how of ['paste', 'insertText']) {
      const started = Date.now();
      if (how === 'paste') {
        await page.evaluate((text) => {
          const data = new DataTransfer();
          data.setData('text/plain', text);
          document.getElementById('keys').dispatchEvent(
              new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        }, huge);
      } else {
        await page.keyboard.insertText(huge);  // an on-screen keyboard's input
      }
      // The program has taken what it was given: nothing left in the queue.
      await page.waitForFunction(() => curvatel.queuedKeys() === 0, null, {timeout: 5000,
                                                                            polling: 10});
      const took = Date.now() - started;
      assert.ok(took < 1000, `${how}: ${took} ms`);
      assert.ok(await page.evaluate(() => curvatel.droppedKeys > 0), 'capped');
    }
    // The line holds what the prompt takes, and the page goes on.
    const waits = await page.evaluate(() => curvatel.waits);
    await page.keyboard.press('Escape');
    await page.waitForFunction((n) => curvatel.waits > n, waits);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('leaving after a function was typed asks first', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    const dialogs = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.type());
      dialog.dismiss();
    });
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n');
    await page.close({runBeforeUnload: true});
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.deepEqual(dialogs, []);
    const second = await page.context().newPage();
    second.on('dialog', (dialog) => {
      dialogs.push(dialog.type());
      dialog.accept();
    });
    await second.goto(siteUrl);
    await waitForWait(second, 1);
    await typeKeys(second, '\n8\ncos(x)\n10\n');
    await second.close({runBeforeUnload: true});
    await second.waitForEvent('close');
    assert.deepEqual(dialogs, ['beforeunload']);
    await page.context().close();
  });

  test('"Salva immagine" names the file after the function shown', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    const keys = '\n8\n1/(x)\n10\n1\n';
    const snapshots = headlessSnapshots(keys);
    await typeKeys(page, keys);
    const [one] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    assert.equal(one.suggestedFilename(), 'curvatel-1_(x).png');
    assert.deepEqual(fs.readFileSync(await one.path()), snapshots[snapshots.length - 1].png);
    await typeKeys(page, 'k9\nn\n');  // function two, not over the first
    const [two] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    assert.equal(two.suggestedFilename(), 'curvatel-x_x-2.png');
    assert.equal(await page.evaluate(() => curvatel.fileSafe(' a:b?<c>|"d"\\e/f. ')), 'a_b__c___d__e_f');
    await page.context().close();
  });

  test('no request leaves the site', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n8\nx^2-4\n10\n1\nk');
    const [report] = await Promise.all([page.waitForEvent('popup'), page.click('#study')]);
    report.on('request', (request) => page.requests.push(request.url()));
    await report.waitForFunction(() => document.title === 'Studio di funzione');
    const [help] = await Promise.all([page.waitForEvent('popup'), page.click('#help-link')]);
    await help.waitForLoadState();
    const origin = new URL(siteUrl).origin;
    assert.deepEqual(page.requests.filter((u) => !u.startsWith(origin + '/') &&
                                                 !/^(data|blob):/.test(u)), []);
    assert.ok(page.requests.some((u) => u.endsWith('/study.wasm')));
    await page.context().close();
  });
});

// ---- The report's page against other sites ------------------------------------------

describe('the report page and other sites', () => {
  // A site of another origin (another port of 127.0.0.1) with a page that tries to get
  // its markup and script into studio.html: as a message to a studio.html it opened,
  // and as the address of the study.
  const hostile = '<img src="x" onerror="window.ran = 1"><p id="injected">INJECTED</p>' +
                  '<svg><a href="javascript:window.ran=2"><text>t</text></a></svg>';
  function attackerPage(siteUrl) {
    return `<!doctype html><script>
      window.tabs = [];
      function attack(address) {
        const tab = window.open(${JSON.stringify(siteUrl)} + address, '_blank');
        window.tabs.push(tab);
        const report = {html: ${JSON.stringify(hostile)}, problems: ['INJECTED'], name: 'x.html'};
        let n = 0;
        const timer = setInterval(() => {
          try { tab.postMessage({curvatelReport: report}, '*'); } catch (e) {}
          if (++n > 30) clearInterval(timer);
        }, 50);
      }
    </script>`;
  }

  test('a page of another origin cannot change what studio.html shows or run script there',
       async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-other-'));
    fs.writeFileSync(path.join(folder, 'index.html'), attackerPage(siteUrl));
    const other = await serve(folder);
    const page = await newPage({viewport: {width: 1000, height: 700}});
    try {
      await page.goto(other.url);
      // The text of a function that is markup: studied as a text, shown as text.
      const markup = Buffer.from('<img src=x onerror=window.ran=3>', 'latin1').toString('hex');
      for (const address of ['studio.html', `studio.html#f=${markup}&a=-10&b=10&n=x.html`]) {
        const [tab] = await Promise.all([page.waitForEvent('popup'),
                                         page.evaluate((a) => window.attack(a), address)]);
        await tab.waitForLoadState();
        await tab.waitForTimeout(2000);  // every message has come
        const seen = await tab.evaluate(() => ({
          ran: window.ran, injected: document.getElementById('injected') !== null,
          text: document.body.textContent, images: document.querySelectorAll('img').length,
        }));
        assert.equal(seen.ran, undefined, address);
        assert.equal(seen.injected, false, address);
        assert.equal(seen.images, 0, address);
        assert.ok(!seen.text.includes('INJECTED'), address);
        if (address.includes('#')) {
          assert.match(seen.text, /Non si può studiare la funzione uno: il testo non si legge/);
        } else {
          assert.match(seen.text, /Lo studio si apre dalla pagina di Curvatel/);
        }
        await tab.close();
      }
    } finally {
      await page.context().close();
      await other.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

  test('every page of the site forbids inline handlers and other sites\' scripts', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-other-'));
    fs.writeFileSync(path.join(folder, 'evil.js'), 'window.ran = "other site";');
    const other = await serve(folder);
    const page = await newPage({viewport: {width: 1000, height: 700}});
    try {
      for (const file of ['index.html', 'studio.html', 'aiuto.html']) {
        await page.goto(siteUrl + file);
        await page.evaluate((evil) => {
          document.body.insertAdjacentHTML('beforeend', '<img src="x" onerror="window.ran = 1">');
          const script = document.createElement('script');
          script.src = evil;
          document.body.appendChild(script);
          const inline = document.createElement('script');
          inline.textContent = 'window.ran = "inline"';
          document.body.appendChild(inline);
        }, other.url + 'evil.js');
        await page.waitForTimeout(500);
        assert.equal(await page.evaluate(() => window.ran), undefined, file);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.context().close();
      await other.stop();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  });

  test('the sanitiser keeps a whole report and drops what is live', async () => {
    const page = await newPage({viewport: {width: 1000, height: 700}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n8\n(x*x-4)/(x-1)\n10\n');
    const raw = await page.evaluate(() => curvatel.studyHtml());
    const report = await page.context().newPage();
    await report.goto(siteUrl + 'studio.html');
    const kept = await report.evaluate((html) => {
      const parsed = new DOMParser().parseFromString(html, 'text/html');
      // The namespace declarations go: each element is made in its namespace.
      return {sanitised: curvatelSanitise(html),
              parsed: parsed.body.innerHTML.replace(/ xmlns="[^"]*"/g, '')};
    }, raw);
    assert.ok(raw.includes('<math') && raw.includes('<svg'), 'MathML and SVG in the report');
    assert.equal(kept.sanitised, kept.parsed);
    const cases = [
      ['<p onclick="x()" class="a" data-point="1">t</p>', '<p class="a" data-point="1">t</p>'],
      ['<img src=x onerror=y()>z', 'z'],
      ['<script>x()</script><style>p{}</style><iframe src="x"></iframe>ok', 'ok'],
      ['<svg><a href="javascript:x()"><text>t</text></a><use href="#g"></use>' +
       '<use href="http://a/b#c"></use><foreignObject><p>f</p></foreignObject></svg>',
       '<svg><use href="#g"></use><use></use></svg>'],
      // The report's own data (for a script of the site's) and presentation stay.
      ['<svg overflow="visible"><g data-kind="max" data-x="1.5"><text>m</text></g></svg>',
       '<svg overflow="visible"><g data-kind="max" data-x="1.5"><text>m</text></g></svg>'],
      ['<svg><g clip-path="url(#c)" fill="url(http://a/)"><use href="#g"></use></g></svg>',
       '<svg><g clip-path="url(#c)"><use href="#g"></use></g></svg>'],
      ['<math><mi mathvariant="bold">x</mi><maction actiontype="toggle">y</maction></math>',
       '<math><mi mathvariant="bold">x</mi>y</math>'],
      ['<form action="x"><input name="a"></form><blink>b</blink>', 'b'],
    ];
    for (const [given, expected] of cases) {
      assert.equal(await report.evaluate((html) => curvatelSanitise(html), given), expected, given);
    }
    await page.context().close();
  });
});

// ---- What students paste and type; the keys after the page's controls ---------------

describe('pasted and typed text', () => {
  async function paste(page, text) {
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.getElementById('keys').dispatchEvent(
          new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
    await page.waitForFunction(() => curvatel.queuedKeys() === 0, null, {polling: 10});
  }
  const functionOne = (page) => page.evaluate(() => {
    const at = Module._curvatel_function_text(1);
    return String.fromCharCode(...HEAPU8.slice(at, at + Module._curvatel_function_text_size(1)));
  });

  test('look-alike characters pasted from a worksheet are understood; others are named', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    // [pasted, stored as, advised, refused characters and their places]
    const cases = [
      ['x^2 \u2212 4x + 3', 'x^2 - 4x + 3', '(x)^2 - 4*x + 3', []],
      ['x\u00b3\u22123x', 'x^3-3x', '(x)^3-3*x', []],
      ['2\u00d7x\u00a0\u00f7\u00a03', '2*x / 3', '', []],
      ['\u222bx\u20ac1', 'x1', null, [['\u222b', 1], ['\u20ac', 2]]],
    ];
    await typeKeys(page, '\n');
    for (const [pasted, stored, advised, refused] of cases) {
      const guided = await page.evaluate(() => curvatel.guided);
      await typeKeys(page, '8\n');
      await paste(page, pasted);
      await typeKeys(page, '\n10\n');
      assert.equal(await functionOne(page), stored, pasted);
      await page.waitForFunction((n) => curvatel.guided > n, guided);
      const shown = await page.evaluate(() => ({
        advised: curvatel.guidance ? curvatel.guidance.advised : '',
        refusals: curvatel.refusals.map((r) => [r.character, r.position]),
        text: document.getElementById('refused').hidden ? ''
                                                        : document.getElementById('refused').textContent,
      }));
      if (advised !== null) assert.equal(shown.advised, advised, pasted);
      assert.deepEqual(shown.refusals, refused, pasted);
      for (const [character, position] of refused) {
        assert.ok(shown.text.includes(`"${character}"`) && shown.text.includes(`posizione ${position}`),
                  shown.text);
      }
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // Each spelling as a student types it, and the text the guidance advises, which typed
  // back is taken with nothing more to say and draws what the native program draws.
  test('the advised text of each spelling, typed back, is drawn as advised', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n1\nk');
    const guidanceOf = async (keys) => {
      const guided = await page.evaluate(() => curvatel.guided);
      await typeKeys(page, keys);
      await page.waitForFunction((n) => curvatel.guided > n, guided);
      return page.evaluate(() => curvatel.guidance);
    };
    const cases = [
      ['x\u00b2', '(x)^2'], ['arctg(x)', 'arctan(x)'],
      ['atan(x)', 'arctan(x)'], ['3sin(x)', '3*sin(x)'], ['x(x-1)', 'x*(x-1)'],
      ['sin(x)cos(x)', 'sin(x)*cos(x)'], ['sin^2(x)', 'sqr(sin(x))'], ['y=x^2', '(x)^2'],
      ['f(x)=x^2', '(x)^2'], ['ln|x|', 'ln(abs(x))'],
      // An odd power reads as meant: nothing to advise.
      ['x^3-3*x', null, 'x^3-3*x'],
      // Typed as the language's own: nothing to advise.
      ['x:2', null, 'x/2'], ['\u221ax', null, 'sqrt(x'],
    ];
    for (const [typed, advised, stored] of cases) {
      const first = await guidanceOf(`8\n${typed}\n10\n`);
      if (advised === null) {
        assert.equal(first, null, typed);
      } else {
        assert.ok(first && first.warnings.length, typed);
        assert.equal(first.advised, advised, typed);
        assert.equal(await guidanceOf(`8\n${advised}\n10\n`), null, advised);
      }
      const text = advised === null ? stored : advised;
      // A graph has been shown: each is drawn on its own page ("n").
      const snapshots = headlessSnapshots(`\n1\nk8\n${text}\n10\n1\nn\n`);
      await typeKeys(page, '1\nn\n');
      assert.equal(await compareScreen(page, snapshots[snapshots.length - 1]), null, text);
      await typeKeys(page, 'k');
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('after the selector and after the link, 8 Enter reaches the program', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n');
    const entryScreen = () => page.waitForFunction(
        () => curvatel.screenText.includes('Scrivi la 1^ funzione'), null, {timeout: 5000});
    await page.selectOption('#which', '1');
    await typeKeys(page, '8\n');
    await entryScreen();
    await typeKeys(page, 'x*x\n10\n');  // back at the menu
    await page.waitForFunction(() => curvatel.screenText.includes('Cambio funzione uno'));
    // The link opens the examples; back on the program's tab, Enter is the program's.
    const [help] = await Promise.all([page.waitForEvent('popup'), page.click('#help-link')]);
    await help.close();
    await page.bringToFront();
    await page.focus('#help-link');  // as after a return to the tab with the link focused
    const popups = [];
    page.on('popup', (p) => popups.push(p));
    await typeKeys(page, '8\n');
    await entryScreen();
    assert.deepEqual(popups, []);
    await page.context().close();
  });

  test('entry 13 says that the functions are the default ones again', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    await typeKeys(page, '\n8\ncos(x)\n10\n13\n2\n-5\n5\n-5\n5\n2\n');
    const guide = await page.evaluate(() => !document.getElementById('guide').hidden &&
                                            document.getElementById('guide').textContent);
    assert.match(guide, /Le funzioni sono tornate quelle predefinite/);
    await page.context().close();
  });
});

// ---- Sharp where it can be; the whole screen at every size and zoom --------------------

describe('sharp where it can be', () => {
  // The screen as the browser shows it (a screenshot at the device's resolution) against
  // the device pixels the page drew for it: the view, or the canvas at its whole scale.
  // {differing: the share of pixels that differ, offPalette: the share of lit pixels
  // not among the page's 16 colours, mode}.
  async function shownAgainstOwn(page) {
    // The whole window at its device pixels: the screen starts at `offset`, which is a
    // whole device pixel.
    const offset = await page.evaluate(() => {
      const r = document.getElementById('box').getBoundingClientRect();
      return [r.left * devicePixelRatio, r.top * devicePixelRatio];
    });
    for (const at of offset) assert.ok(Math.abs(at - Math.round(at)) < 0.02, `the screen at ${offset}`);
    offset[0] = Math.round(offset[0]);
    offset[1] = Math.round(offset[1]);
    const png = await page.screenshot({scale: 'device'});
    return page.evaluate(async ({b64, offset}) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const s = curvatel.scaling, [W, H] = s.devicePixels;
      let own;
      if (s.mode === 'smooth') {
        own = document.getElementById('view').getContext('2d').getImageData(0, 0, W, H).data;
      } else {
        const c = new OffscreenCanvas(W, H).getContext('2d');
        c.imageSmoothingEnabled = false;
        c.drawImage(document.getElementById('screen'), 0, 0, W, H);
        own = c.getImageData(0, 0, W, H).data;
      }
      const shot = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      shot.drawImage(bitmap, 0, 0);
      const got = shot.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const palette = new Set(curvatel.colours.map((c) => c & 0xffffff));
      const [dx, dy] = offset;
      const w = Math.min(W, bitmap.width - dx), h = Math.min(H, bitmap.height - dy);
      let differing = 0, lit = 0, offPalette = 0, first = null;
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < w; ++x) {
          const a = ((y + dy) * bitmap.width + x + dx) * 4, b = (y * W + x) * 4;
          if (Math.abs(got[a] - own[b]) > 2 || Math.abs(got[a + 1] - own[b + 1]) > 2 ||
              Math.abs(got[a + 2] - own[b + 2]) > 2) {
            if (!differing) first = [x, y, got[a], got[a + 1], got[a + 2], own[b], own[b + 1], own[b + 2]];
            ++differing;
          }
          const rgb = got[a] | (got[a + 1] << 8) | (got[a + 2] << 16);
          if (rgb !== 0) {
            ++lit;
            if (!palette.has(rgb)) ++offPalette;
          }
        }
      }
      return {differing: differing / (w * h), offPalette: offPalette / Math.max(lit, 1),
              mode: s.mode, size: [w, h], own: [W, H], first};
    }, {b64: png.toString('base64'), offset});
  }

  for (const ratio of [1, 1.25, 1.5, 2]) {
    test(`at ${ratio} device pixels a pixel the shown pixels are the view's own`, async () => {
      const page = await newPage({viewport: {width: 1366, height: 768}, deviceScaleFactor: ratio});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      await typeKeys(page, '\n1\n');  // a graph page: nothing blinks
      await page.evaluate(() => curvatel.present());
      const shown = await shownAgainstOwn(page);
      assert.ok(Math.abs(shown.size[0] - shown.own[0]) <= 1, JSON.stringify(shown));
      assert.equal(shown.differing, 0, JSON.stringify(shown));
      await page.context().close();
    });
  }

  test('"Nitido" shows only the page\'s 16 colours, and is remembered', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}, deviceScaleFactor: 1.25});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    assert.equal((await shownScreen(page)).mode, 'smooth');
    await page.check('#sharp');
    await typeKeys(page, '\n1\n');
    let shown = await shownAgainstOwn(page);
    assert.equal(shown.mode, 'whole');
    assert.equal(shown.offPalette, 0, JSON.stringify(shown));
    assert.equal(shown.differing, 0, JSON.stringify(shown));
    // The keys are the program's again after the choice.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    await page.reload();
    await waitForWait(page, 1);
    assert.equal(await page.isChecked('#sharp'), true);
    assert.equal((await shownScreen(page)).mode, 'whole');
    // Below one to one (a small window) the page's own pixels too.
    await page.setViewportSize({width: 400, height: 400});
    await page.waitForFunction(() => curvatel.scaling.scale < 1);
    await typeKeys(page, '\n1\n');
    shown = await shownAgainstOwn(page);
    assert.equal(shown.offPalette, 0, JSON.stringify(shown));
    await page.context().close();
  });

  test('no scroll bar from 320 x 480 to 3840 x 2160', async () => {
    const page = await newPage({viewport: {width: 1366, height: 768}});
    await page.goto(siteUrl);
    await waitForWait(page, 1);
    const sizes = [[320, 480], [360, 640], [390, 844], [844, 390], [600, 600], [768, 1024],
                   [1024, 768], [1280, 720], [1280, 1024], [1366, 768], [1440, 900], [1536, 864],
                   [1920, 1080], [2560, 1080], [2560, 1440], [3840, 2160]];
    for (const [width, height] of sizes) {
      await page.setViewportSize({width, height});
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => {
        curvatel.layout();
        done();
      })));
      const over = await page.evaluate(() => {
        const root = document.documentElement;
        return [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight];
      });
      assert.deepEqual(over, [0, 0], `${width} x ${height}`);
    }
    await page.context().close();
  });

  test('browser zoom from 50 % to 200 % shows the whole screen', async () => {
    for (const zoom of [0.5, 0.67, 0.8, 0.9, 1.1, 1.25, 1.5, 1.75, 2]) {
      // Zoom divides the window's CSS pixels and multiplies each one's device pixels.
      const viewport = {width: Math.round(1366 / zoom), height: Math.round(768 / zoom)};
      const page = await newPage({viewport, deviceScaleFactor: zoom});
      await page.goto(siteUrl);
      await waitForWait(page, 1);
      const seen = await page.evaluate(() => {
        const r = document.getElementById('box').getBoundingClientRect();
        const root = document.documentElement;
        return {left: r.left, top: r.top, right: r.right - root.clientWidth,
                bottom: r.bottom - root.clientHeight,
                over: [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight]};
      });
      const where = `${zoom * 100} %: ${JSON.stringify(seen)}`;
      assert.ok(seen.left >= 0 && seen.top >= 0 && seen.right <= 0 && seen.bottom <= 0, where);
      assert.deepEqual(seen.over, [0, 0], where);
      await page.context().close();
    }
  });
});
