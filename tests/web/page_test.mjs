// The page of build/web in Debian's headless Chromium, driven by puppeteer-core:
//   - its LP steps equal the native library's (the Python steps, as JSON),
//     number for number, and the Wyndor tableaux show their pivots;
//   - each view renders: a screenshot of each, and the drawing's own colours
//     counted in it;
//   - the fingerprints computed in the page equal the stored native ones.
// Usage: node page_test.mjs WEB_DIR EXPECTED.json FINGERPRINTS.txt SHOTS_DIR
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const [webDir, expectedFile, fingerprintFile, shotsDir] = process.argv.slice(2);
if (!shotsDir) {
  console.error('usage: node page_test.mjs WEB_DIR EXPECTED.json FINGERPRINTS.txt SHOTS_DIR');
  process.exit(2);
}

let failures = 0;
let checks = 0;
function check(ok, what) {
  checks += 1;
  if (!ok) {
    failures += 1;
    console.log(`FAILED: ${what}`);
  } else {
    console.log(`ok: ${what}`);
  }
}

// A static server for the folder, as python3 -m http.server would serve it.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.txt': 'text/plain' };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(webDir, path === '/' ? 'index.html' : path);
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = mkdtempSync(join(tmpdir(), 'orvane-chromium-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`],
});
mkdirSync(shotsDir, { recursive: true });

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  // Offline: any request that leaves the page's own server is a fault.
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith(origin) || request.url().startsWith('data:')) request.continue();
    else {
      problems.push(`request outside the page: ${request.url()}`);
      request.abort();
    }
  });
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="yes"]', { timeout: 60000 });

  // ---- the LP steps against the native library's ----------------------------------
  const expected = JSON.parse(readFileSync(expectedFile, 'utf8'));
  const pageSteps = await page.evaluate((cases) => cases.map(
    (c) => window.orvane.simplexSteps(window.orvane.lib, c.problem)), expected.cases);
  const same = (a, b) => {
    if (typeof a === 'number' && typeof b === 'number') return a === b; // 0 === -0
    if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((v, k) => same(v, b[k]));
    return a === b;
  };
  const FIELDS = ['phase', 'action', 'code', 'variables', 'basis_before', 'tableau', 'rhs',
    'objective_row', 'objective', 'entering', 'leaving', 'pivot_row', 'pivot_column', 'pivot',
    'ratios', 'basis_after', 'x', 'statement', 'shadow_prices'];
  let differing = [];
  expected.cases.forEach((c, k) => {
    const ours = pageSteps[k];
    if (ours.length !== c.steps.length) {
      differing.push(`problem ${k}: ${ours.length} steps, native ${c.steps.length}`);
      return;
    }
    c.steps.forEach((step, s) => {
      for (const field of FIELDS) {
        if (!same(ours[s][field], step[field])) {
          differing.push(`problem ${k} step ${s + 1} ${field}: page ${JSON.stringify(ours[s][field])}, native ${JSON.stringify(step[field])}`);
        }
      }
    });
  });
  const stepCount = expected.cases.reduce((sum, c) => sum + c.steps.length, 0);
  differing.slice(0, 10).forEach((d) => console.log(`  ${d}`));
  check(differing.length === 0,
    `the page's steps equal the native ones on ${expected.cases.length} problems, ${stepCount} steps (seed ${expected.seed})`);

  // The page opens on Wyndor Glass: three tableaux, pivots 2 and 3, optimum 36 at (2, 6).
  const wyndor = await page.evaluate(() => ({
    steps: document.querySelectorAll('#lp-steps .step').length,
    pivots: Array.from(document.querySelectorAll('#lp-steps td.pivot'), (td) => td.textContent),
    last: document.querySelector('#lp-steps .step:last-child .decision').textContent,
  }));
  check(wyndor.steps === 3 && same(wyndor.pivots, ['2', '3'])
    && wyndor.last.includes('optimal, z = 36 at x = (2, 6)'),
  `the page opens on Wyndor Glass with its pivots marked (${JSON.stringify(wyndor)})`);

  // ---- each view renders --------------------------------------------------------------
  // Pixels of the drawing's own colours in a screenshot of the view (colour,
  // tolerance per channel): a view that draws nothing has none.
  const countColour = async (file, rgb) => page.evaluate(async (data, colour) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (Math.abs(pixels[i] - colour[0]) < 24 && Math.abs(pixels[i + 1] - colour[1]) < 24
        && Math.abs(pixels[i + 2] - colour[2]) < 24) count += 1;
    }
    return count;
  }, readFileSync(file).toString('base64'), rgb);

  const views = [
    { name: 'lp', colour: [255, 193, 7], what: 'the pivot cells (amber)' },
    { name: 'graphs', colour: [194, 65, 12], what: 'the shortest-path tree (orange)' },
    { name: 'sequencing', colour: [74, 143, 199], what: 'the Gantt bars (blue)' },
    { name: 'random', colour: [74, 143, 199], what: 'the histogram bars (blue)' },
  ];
  for (const view of views) {
    await page.evaluate((name) => window.orvane.showView(name), view.name);
    const file = join(shotsDir, `${view.name}.png`);
    await page.screenshot({ path: file, fullPage: view.name === 'lp' });
    const pixels = await countColour(file, view.colour);
    check(pixels > 400, `view ${view.name} renders: ${pixels} pixels of ${view.what} in ${file}`);
  }
  // The spanning tree and the flow are drawn too.
  await page.evaluate(() => window.orvane.showView('graphs'));
  for (const [button, name] of [['#graph-mst', 'tree'], ['#graph-flow', 'flow']]) {
    await page.click(button);
    const file = join(shotsDir, `graphs-${name}.png`);
    await page.screenshot({ path: file });
    const pixels = await countColour(file, [194, 65, 12]);
    const caption = await page.$eval('#graph-caption', (e) => e.textContent);
    check(pixels > 400, `the ${name} is drawn: ${pixels} orange pixels; "${caption}"`);
  }

  // ---- the fingerprints ------------------------------------------------------------------
  const stored = readFileSync(fingerprintFile, 'utf8').trim().split('\n');
  await page.evaluate(() => window.orvane.showView('random'));
  const lines = await page.evaluate(() => window.orvane.fingerprints());
  stored.forEach((line, k) => { if (lines[k] !== line) console.log(`  page: ${lines[k]}\n  file: ${line}`); });
  check(same(lines, stored), `the ${lines.length} fingerprints computed in the page equal the stored native ones`);
  const marks = await page.$$eval('#fp-out .same', (e) => e.length);
  check(marks === stored.length, `the page marks all ${marks} fingerprints as native`);
  await page.screenshot({ path: join(shotsDir, 'fingerprints.png'), fullPage: true });

  check(problems.length === 0, `no page errors, console errors or outside requests${problems.length ? `: ${problems.join('; ')}` : ''}`);
  writeFileSync(join(shotsDir, 'steps.json'), JSON.stringify(pageSteps));
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`${checks - failures} of ${checks} checks passed`);
process.exit(failures ? 1 : 0);
