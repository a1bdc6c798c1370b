// Figures of the program in the browser, in headless Chromium (playwright-core):
//   - the transfer size of the site: every file the page loads, gzipped (level 9, as a
//     static server that compresses sends them), and what its service worker then
//     fetches into its cache, the study module among them;
//   - the time from navigation to the first screen on the canvas (the title);
//   - the time from a key to the graph page on the canvas (Enter after "1" at the
//     menu: the program draws the page and the page puts it on the canvas), the first
//     time in the page's life (the browser compiles the drawing code as it is first
//     used) and again (entry 1 once more, not drawn over the first graph); at 1366 x 768,
//     where the screen is scaled smoothly, also to the page shown, reduced to the
//     window (the next animation frame).
// Medians of RUNS page loads (default 15).
//
//   node bench/web_figures.mjs BUILD_WEB [RUNS]
// The site is served by Python's http.server on 127.0.0.1 only, stopped at the end.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const buildWeb = process.argv[2];
const runs = Number(process.argv[3] || 15);
if (!buildWeb) {
  console.error('usage: web_figures.mjs BUILD_WEB [RUNS]');
  process.exit(2);
}
const site = path.join(buildWeb, 'site');

const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                 '--directory', site], {stdio: ['ignore', 'pipe', 'ignore']});
const url = await new Promise((resolve) => {
  let seen = '';
  server.stdout.on('data', (chunk) => {
    seen += chunk;
    const m = /port (\d+)/.exec(seen);
    if (m) resolve(`http://127.0.0.1:${m[1]}/`);
  });
});

const root = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                       args: root ? ['--no-sandbox'] : []});
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

try {
  const loaded = new Set();
  const first = [], keyToGraph = [], keyToGraphAgain = [], keyToShown = [], keyToShownAgain = [];
  const cached = new Set();
  // Each key, once the program waits for it; resolves when the program waits again.
  const typeKeys = async (page, keys) => {
    for (const key of keys) {
      const waits = await page.evaluate(() => curvatel.waits);
      if (key === '\n') await page.keyboard.press('Enter');
      else await page.keyboard.type(key);
      await page.waitForFunction((n) => curvatel.waits > n, waits);
    }
  };
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({viewport: {width: 1366, height: 768}});
    const page = await context.newPage();
    page.on('request', (request) => loaded.add(new URL(request.url()).pathname));
    context.on('request', (request) => {
      if (request.serviceWorker()) cached.add(new URL(request.url()).pathname);
    });
    await page.goto(url);
    await page.waitForFunction(() => window.curvatel && curvatel.waits >= 1);
    first.push(await page.evaluate(() => curvatel.firstScreenTime));
    const keyTime = () => page.evaluate(() => curvatel.lastWaitTime - curvatel.lastKeyTime);
    const shownTime = () => page.evaluate(async () => {
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      return curvatel.presentedAt - curvatel.lastKeyTime;
    });
    await typeKeys(page, '\n1\n');
    keyToGraph.push(await keyTime());
    keyToShown.push(await shownTime());
    await typeKeys(page, 'k1\nn\n');  // entry 1 again, not drawn over the first graph
    keyToGraphAgain.push(await keyTime());
    keyToShownAgain.push(await shownTime());
    await context.close();
  }
  const gzipped = (names) => {
    let total = 0;
    const sizes = [];
    for (const name of [...names].sort()) {
      const file = path.join(site, name === '/' ? 'index.html' : name.slice(1));
      if (!fs.existsSync(file)) continue;
      const size = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
      sizes.push(`${name} ${(size / 1024).toFixed(1)} KB`);
      total += size;
    }
    return `${(total / 1024).toFixed(1)} KB (${sizes.join(', ')})`;
  };
  console.log(`site transfer, gzipped: ${gzipped(loaded)}`);
  console.log(`then fetched by the service worker into its cache: ${gzipped(cached)}`);
  console.log(`navigation to the first screen: median ${median(first).toFixed(1)} ms ` +
              `(${Math.min(...first).toFixed(1)} to ${Math.max(...first).toFixed(1)}), ${runs} loads`);
  const range = (values) => `median ${median(values).toFixed(2)} ms ` +
                            `(${Math.min(...values).toFixed(2)} to ${Math.max(...values).toFixed(2)})`;
  console.log(`key to the graph page on the canvas, the first time: ${range(keyToGraph)}`);
  console.log(`key to the graph page on the canvas, again: ${range(keyToGraphAgain)}`);
  console.log(`key to the graph page shown at 1366 x 768, the first time: ${range(keyToShown)}`);
  console.log(`key to the graph page shown at 1366 x 768, again: ${range(keyToShownAgain)}`);
} finally {
  await browser.close();
  process.kill(server.pid, 'SIGTERM');
}
