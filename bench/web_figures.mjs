// Figures of the program in the browser, in headless Chromium (playwright-core):
//   - the transfer size of the site: every file the page loads, gzipped (level 9, as a
//     static server that compresses sends them);
//   - the time from navigation to the first screen on the canvas (the title);
//   - the time from a key to the graph page on the canvas (Enter after "1" at the
//     menu: the program draws the page and the page puts it on the canvas).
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
  const first = [], keyToGraph = [];
  for (let i = 0; i < runs; ++i) {
    const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
    page.on('request', (request) => loaded.add(new URL(request.url()).pathname));
    await page.goto(url);
    await page.waitForFunction(() => window.curvatel && curvatel.waits >= 1);
    first.push(await page.evaluate(() => curvatel.firstScreenTime));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => curvatel.waits >= 2);
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => curvatel.waits >= 3);
    keyToGraph.push(await page.evaluate(() => curvatel.lastWaitTime - curvatel.lastKeyTime));
    await page.close();
  }
  let total = 0;
  const sizes = [];
  for (const name of [...loaded].sort()) {
    const file = path.join(site, name === '/' ? 'index.html' : name.slice(1));
    if (!fs.existsSync(file)) continue;
    const size = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
    sizes.push(`${name} ${(size / 1024).toFixed(1)} KB`);
    total += size;
  }
  console.log(`site transfer, gzipped: ${(total / 1024).toFixed(1)} KB (${sizes.join(', ')})`);
  console.log(`navigation to the first screen: median ${median(first).toFixed(1)} ms ` +
              `(${Math.min(...first).toFixed(1)} to ${Math.max(...first).toFixed(1)}), ${runs} loads`);
  console.log(`key to the graph page on the canvas: median ${median(keyToGraph).toFixed(2)} ms ` +
              `(${Math.min(...keyToGraph).toFixed(2)} to ${Math.max(...keyToGraph).toFixed(2)})`);
} finally {
  await browser.close();
  process.kill(server.pid, 'SIGTERM');
}
