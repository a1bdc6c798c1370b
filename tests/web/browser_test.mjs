// The program in a real browser (Debian's Chromium, driven by playwright-core): every
// golden key script is played as key events, and every screen the program waits on
// must equal the native headless snapshot of the same keys: text screens cell for cell
// in the 8 x 16 font (with the cursor where the model has it, when the page shows it),
// graphics pages pixel for pixel. Also: accented letters through key events, the text
// field and an input method; the bell; entry 16 and starting again; "Salva immagine";
// "Studio delle funzioni"; the single file opened from file://; the phone layout and
// its on-screen keyboard.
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
      } finally {
        fs.rmSync(dir, {recursive: true, force: true});
      }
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
    const box = await page.locator('#screen').boundingBox();
    assert.equal(Math.round(box.width), 390);
    assert.equal(Math.round(box.height), Math.round(390 * 3 / 4));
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
