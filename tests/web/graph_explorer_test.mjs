// The interactive graph of the report page (src/frontends/web/graph_explorer.js) in
// Debian's Chromium, driven by playwright-core, on the report that curvatel writes: zoom
// by the wheel and the keys, pan by a drag, a point selected with its exact and decimal
// coordinates, the trace along the curve with the arrows and its live-region text; the
// printed page keeps the static drawing; the sign charts fit their column at 390 and
// 1366 px. The page is served on 127.0.0.1 with a Content-Security-Policy that forbids
// inline scripts and style attributes, so that the script is tested as the site serves it.
//
//   node tests/web/graph_explorer_test.mjs CURVATEL WEB_SOURCE_DIR
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [curvatel, webDir] = process.argv.slice(2);
if (!curvatel || !webDir) {
  console.error('usage: graph_explorer_test.mjs CURVATEL WEB_SOURCE_DIR');
  process.exit(2);
}

const CSP = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; " +
            "style-src-attr 'none'; img-src 'self' data:";
let folder, server, base, browser;

// The report of the functions, with the page's one script element added to its head.
function writeReport(name, functions) {
  const list = path.join(folder, name + '.txt');
  fs.writeFileSync(list, functions.join('\n') + '\n');
  const report = execFileSync(curvatel, ['--study-file', list, '--format', 'html']).toString('utf8');
  fs.writeFileSync(path.join(folder, name + '.html'),
                   report.replace('</head>', '<script src="graph_explorer.js" defer></script>\n</head>'));
}

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-explorer-'));
  fs.copyFileSync(path.join(webDir, 'graph_explorer.js'), path.join(folder, 'graph_explorer.js'));
  writeReport('rational', ['(x*x-3*x+2)/(x*x-4)']);
  writeReport('periodic', ['sin(x)', 'sin(x)+cos(x)', 'x*x*x-3*x']);
  server = http.createServer((request, response) => {
    const file = path.join(folder, path.basename(new URL(request.url, 'http://x').pathname));
    if (!fs.existsSync(file) || !/\.(html|js)$/.test(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = file.endsWith('.js') ? 'text/javascript' : 'text/html; charset=utf-8';
    response.writeHead(200, {'Content-Type': type, 'Content-Security-Policy': CSP});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: root ? ['--no-sandbox'] : [],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

async function open(name, options = {width: 1366, height: 900, hasTouch: false}) {
  const {hasTouch, ...viewport} = options;
  const page = await browser.newPage({viewport, hasTouch: !!hasTouch});
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|404/.test(m.text())) page.problems.push(m.text());
  });
  page.requests = [];
  page.on('request', (r) => page.requests.push(r.url()));
  await page.goto(base + name + '.html');
  await page.waitForSelector('.explorer svg[data-view]');
  return page;
}

const view = async (page, i = 0) =>
  (await page.locator('.explorer svg').nth(i).getAttribute('data-view')).split(' ').map(Number);
const readout = (page, i = 0) => page.locator('.explorer .readout').nth(i).textContent();

// The place of a point of the function on the screen, from the explorer's frame.
async function screenPoint(page, x, y) {
  const [x0, x1, y0, y1] = await view(page);
  await page.locator('.explorer svg').first().scrollIntoViewIfNeeded();
  const box = await page.locator('.explorer svg').first().boundingBox();
  const sx = box.width / 640, sy = box.height / 460;
  return [box.x + (58 + (x - x0) / (x1 - x0) * 568) * sx,
          box.y + (14 + (y1 - y) / (y1 - y0) * 406) * sy];
}

describe('the interactive graph', () => {
  test('one beside each drawing; the screen shows it, the print the drawing', async () => {
    const page = await open('periodic');
    assert.equal(await page.locator('.explorer').count(), 3);
    assert.equal(await page.locator('svg.graph').count(), 3);
    assert.equal(await page.locator('figure').first().isVisible(), false);
    await page.emulateMedia({media: 'print'});
    assert.equal(await page.locator('figure').first().isVisible(), true);
    assert.equal(await page.locator('.explorer').first().isVisible(), false);
    assert.deepEqual(page.problems, []);
    assert.deepEqual(page.requests.filter((u) => !u.startsWith(base)), []);
    await page.close();
  });

  test('zoom by the wheel and the keys, pan by a drag', async () => {
    const page = await open('rational');
    const home = await view(page);
    const [cx, cy] = await screenPoint(page, 1, 0);
    await page.mouse.move(cx, cy);
    await page.mouse.wheel(0, -100);
    const zoomed = await view(page);
    // Narrower by 1.2, about the point under the pointer, which stays where it was.
    assert.ok(Math.abs((home[1] - home[0]) / (zoomed[1] - zoomed[0]) - 1.2) < 1e-9);
    const [ax] = await screenPoint(page, 1, 0);
    assert.ok(Math.abs(ax - cx) < 1, `${ax} ${cx}`);
    assert.match(await page.locator('.explorer .coords').first().textContent(), /^x = 1(,0+\d*)?; y = /);
    // A drag of 100 pixels of the drawing to the right shows what lies to the left.
    const box = await page.locator('.explorer svg').first().boundingBox();
    const pixel = box.width / 640;
    await page.mouse.move(cx, cy + 40);
    await page.mouse.down();
    await page.mouse.move(cx + 50 * pixel, cy + 40, {steps: 3});
    await page.mouse.move(cx + 100 * pixel, cy + 40, {steps: 3});
    await page.mouse.up();
    const panned = await view(page);
    const shift = 100 / 568 * (zoomed[1] - zoomed[0]);
    assert.ok(Math.abs(zoomed[0] - panned[0] - shift) < 1e-6 * shift + 1e-9, `${zoomed} ${panned}`);
    assert.equal(panned[2], zoomed[2]);
    // + narrows by 1.5 about the middle, 0 goes back.
    await page.locator('.explorer svg').first().focus();
    await page.keyboard.press('+');
    const keyed = await view(page);
    assert.ok(Math.abs((panned[1] - panned[0]) / (keyed[1] - keyed[0]) - 1.5) < 1e-9);
    await page.keyboard.press('0');
    assert.deepEqual(await view(page), home);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a pinch of two fingers zooms about their middle', async () => {
    const page = await open('rational', {width: 1366, height: 900, hasTouch: true});
    const home = await view(page);
    const [cx, cy] = await screenPoint(page, 0, 0);
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, d) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{x: cx - d, y: cy, id: 1}, {x: cx + d, y: cy, id: 2}],
    });
    await touch('touchStart', 40);
    for (const d of [60, 80, 100, 120]) await touch('touchMove', d);
    await touch('touchEnd', 0);
    const pinched = await view(page);
    // The fingers three times as far apart: the frame about a third as wide, still
    // around the point between them.
    const ratio = (home[1] - home[0]) / (pinched[1] - pinched[0]);
    assert.ok(ratio > 2 && ratio < 4, `${ratio}`);
    assert.ok(pinched[0] < 0 && pinched[1] > 0, `${pinched}`);
    await page.close();
  });

  // (x² - 3x + 2)/(x² - 4) = (x - 1)/(x + 2) for x ≠ 2, by hand: the zero (1; 0), f(0) = -1/2,
  // the hole at (2; 1/4); f' = 3/(x + 2)² > 0, f'' = -6/(x + 2)³ < 0 for x > -2.
  test('a point selected by a click or the keys, with its exact and decimal coordinates', async () => {
    const page = await open('rational');
    const [zx, zy] = await screenPoint(page, 0, -0.5);
    await page.mouse.click(zx, zy);
    assert.equal(await readout(page), 'Intersezione con l\'asse y: (0; −1/2) ≈ (0; −0,5)');
    assert.equal(await page.locator('.explorer circle.selected').count(), 1);
    const [hx, hy] = await screenPoint(page, 2, 0.25);
    await page.mouse.click(hx, hy);
    assert.equal(await readout(page),
                 'Discontinuità eliminabile: (2; 0,25), non appartiene al grafico');
    // N and P go through the points in the drawing's order.
    await page.locator('.explorer svg').first().focus();
    const seen = [];
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press('n');
      seen.push(await readout(page));
    }
    assert.ok(seen.some((t) => t === 'Intersezione con l\'asse x: (1; 0)'), seen.join(' | '));
    await page.keyboard.press('p');
    assert.equal(await readout(page), seen[1]);
    await page.close();
  });

  test('the trace along the curve, read out in the live region', async () => {
    const page = await open('rational');
    const live = page.locator('.explorer .readout').first();
    assert.equal(await live.getAttribute('aria-live'), 'polite');
    await page.locator('.explorer svg').first().focus();
    await page.keyboard.press('ArrowRight');
    const first = await readout(page);
    const pattern = /^x = (−?[\d,]+), f\(x\) = (−?[\d,]+): (.*)$/;
    assert.match(first, pattern);
    for (let i = 0; i < 30; i++) await page.keyboard.press('ArrowRight');
    const text = await readout(page);
    const [, xs, ys, sections] = pattern.exec(text);
    const x = Number(xs.replace('−', '-').replace(',', '.'));
    const y = Number(ys.replace('−', '-').replace(',', '.'));
    assert.ok(x > -2 && x !== 2);
    assert.ok(Math.abs(y - (x - 1) / (x + 2)) < 2e-3, text);
    assert.equal(sections, 'crescente, concava verso il basso');
    // The trace moved right of where it started.
    assert.ok(x > Number(pattern.exec(first)[1].replace('−', '-').replace(',', '.')));
    assert.equal(await page.locator('.explorer circle.cursor').count(), 1);
    await page.close();
  });

  test('the sign charts of periodic functions fit their column at 390 and 1366 px', async () => {
    for (const width of [390, 1366]) {
      const page = await open('periodic', {width, height: 900});
      const overflows = await page.evaluate(() =>
        Array.from(document.querySelectorAll('table.chart')).filter((t) => {
          const own = t.getBoundingClientRect();
          const column = t.parentElement.getBoundingClientRect();
          return own.right > column.right + 0.5 || own.right > window.innerWidth;
        }).map((t) => t.querySelector('caption').textContent));
      assert.deepEqual(overflows, [], `${width} px`);
      assert.ok(await page.locator('table.chart').count() >= 6);
      await page.close();
    }
  });
});
