// Figures of the page in headless Chromium (software drawing): page load to the first drawn frame (fresh
// profile each time, and a reload), the frame work of level 1 (the same frame function the desktop runs,
// timed inside the page), the frames per second it reached, and the download size compressed.
//   node --experimental-websocket tests/web/browser_bench.mjs [BUILD_DIR]
// The native figure for comparison: xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/window_level1_bench
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { Browser, sleep, waitFor } from './browser.mjs';
import { playToLevelOne, press, seconds, source, stats } from './flow.mjs';
import { serve } from '../../web/serve.mjs';

const built = resolve(process.argv[2] ?? join(source, 'build/web'));
const loads = Number(process.env.DIGSITE_WEB_BENCH_LOADS ?? 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];

async function firstFrame(url) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.navigate(url);
    await waitFor('the first drawn frame', () => page.eval('window.digsiteStats && digsiteStats.frames > 0'),
      seconds(90), 20);
    const first = (await stats(page)).firstFrameMs;
    await page.eval('window.digsiteOldPage = true');
    await page.reload();
    await waitFor('the first frame after a reload',
      () => page.eval('!window.digsiteOldPage && window.digsiteStats && digsiteStats.frames > 0'), seconds(90), 20);
    return { first, reload: (await stats(page)).firstFrameMs };
  } finally {
    await browser.close();
  }
}

async function level1(url) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.navigate(url);
    await playToLevelOne(page, { first: true });
    await press(page, 'closeBriefing', 'mouse');
    await sleep(2000);
    await page.eval('digsiteStats.workMs = []; digsiteStats.frames = 0; window.benchStart = performance.now()');
    await sleep(10000);
    const r = await page.eval('({ work: digsiteStats.workMs, frames: digsiteStats.frames, ms: performance.now() - benchStart })');
    return { fps: (r.frames * 1000) / r.ms, median: median(r.work), p95: quantile(r.work, 0.95),
      mean: r.work.reduce((a, b) => a + b, 0) / r.work.length };
  } finally {
    await browser.close();
  }
}

function downloadSize() {
  let raw = 0, gz = 0, br = 0;
  const files = ['index.html', 'page.js', 'digsite.js', 'digsite.wasm', 'digsite.data'];
  for (const f of files) {
    const body = readFileSync(join(built, f));
    raw += body.length;
    gz += gzipSync(body, { level: 9 }).length;
    br += brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return { raw, gz, br, files };
}

const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const { server, url } = await serve(built);
try {
  const page = url + 'index.html';
  const runs = [];
  for (let i = 0; i < loads; i++) runs.push(await firstFrame(page));
  console.log(`first drawn frame after page load: median ${(median(runs.map((r) => r.first)) / 1000).toFixed(2)} s`
    + ` (${runs.map((r) => (r.first / 1000).toFixed(2)).join(', ')}); after a reload ${(median(runs.map((r) => r.reload)) / 1000).toFixed(2)} s`);
  const l = await level1(page);
  console.log(`level 1 in the browser: frame work median ${l.median.toFixed(2)} ms, mean ${l.mean.toFixed(2)} ms,`
    + ` 95th percentile ${l.p95.toFixed(2)} ms; ${l.fps.toFixed(1)} frames/s`);
  const d = downloadSize();
  console.log(`download: ${mb(d.raw)} as built, ${mb(d.gz)} gzip -9, ${mb(d.br)} brotli 11 (${d.files.join(', ')})`);
} finally {
  server.close();
}
