// The game's page in headless Chromium, served from 127.0.0.1: consent, main menu, level selection and
// level 1 by pointer events at the buttons' places; then a reload, which must come back to the menu without
// asking for consent again and go straight into level 1 (the progress was kept in the browser's storage).
// The second visit taps with fingers, one finger resting on the screen while another taps.
//   node --experimental-websocket tests/web/browser_test.mjs [BUILD_DIR]
// Screenshots are left in BUILD_DIR/browser-test/ for a developer to look at.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { Browser, colourCount, sleep, waitFor } from './browser.mjs';
import { playToLevelOne, press, pressUntil, sceneIs, seconds, source, stats } from './flow.mjs';
import { serve } from '../../web/serve.mjs';

const built = resolve(process.argv[2] ?? join(source, 'build/web'));
const shots = join(built, 'browser-test');

const started = Date.now();
const log = (text) => console.log(`browser test: [${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);

async function look(page, file, what) {
  const shot = await page.screenshot();
  writeFileSync(join(shots, file), shot.png);
  const colours = colourCount(shot);
  if (colours < 20) throw new Error(`${what} looks blank (${colours} colours in ${file})`);
  log(`${what}: ${file}, ${shot.width}x${shot.height}, ${colours} colours`);
  return shot;
}

async function visit(page, url, first) {
  // A mark on the old page tells it from the new one.
  await page.eval('window.digsiteOldPage = true');
  if (first) await page.navigate(url);
  else await page.reload();
  await playToLevelOne(page, { first, log, look: (file, what) => look(page, file, what) });
}

// A tablet turned upright: the picture follows the new shape of the page.
async function rotate(page) {
  const { width, height } = page.browser;
  await page.send('Emulation.setDeviceMetricsOverride', { width: height, height: width, deviceScaleFactor: 1, mobile: false });
  try {
    await waitFor('the canvas to follow the rotation', async () => {
      const [w, h] = await page.eval("(c => [c.width, c.height])(document.getElementById('canvas'))");
      return w === height && h === width;
    }, seconds(20));
    await sleep(1000);
    await look(page, '8-level-1-upright.png', 'level 1 upright');
  } finally {
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  }
}

// A browser that refuses storage: the game starts all the same, asks for consent (it can read nothing),
// and plays on with its progress in memory.
async function refusedStorage(browser, url) {
  const page = await browser.newPage();
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `IDBFactory.prototype.open = function () { throw new DOMException('storage refused', 'SecurityError'); };`,
  });
  await page.navigate(url);
  await waitFor('the first drawn frame without storage', () => page.eval('window.digsiteStats && digsiteStats.frames > 0'),
    seconds(90), 200);
  await waitFor('the consent scene without storage', sceneIs(page, 'Consent'), seconds(60));
  await pressUntil(page, 'agree', 'mouse', 'the consent scene to end without storage',
    async () => (await stats(page)).scene !== 'Consent', seconds(60));
  await waitFor('the main menu without storage', sceneIs(page, 'MainMenu'), seconds(90));
  // A page cannot close its tab: the menu's Exit, Yes leads back to the menu.
  await pressUntil(page, 'exit', 'mouse', 'the exit question', async () => {
    await sleep(1000);
    await press(page, 'exitYes', 'mouse');
    await sleep(500);
    return (await stats(page)).scene !== 'MainMenu';
  }, seconds(60), 3000);
  await waitFor('the menu again after quitting', sceneIs(page, 'MainMenu'), seconds(90));
  const frames = (await stats(page)).frames;
  await sleep(500);
  if ((await stats(page)).frames <= frames) throw new Error('the game stopped after quitting');
  log(`quitting led back to the menu (${(await stats(page)).scenes.join(' > ')})`);
  if (page.errors.length) throw new Error('without storage the page threw: ' + page.errors.join('; '));
  if (!page.console.some((l) => l.includes('browser storage refused')))
    throw new Error('without storage the page did not note it in the console');
  log('storage refused: the game played on to the menu');
  await page.send('Target.closeTarget', { targetId: page.targetId }).catch(() => {});
}

async function main() {
  mkdirSync(shots, { recursive: true });
  const { server, url } = await serve(built);
  log(`serving ${built} at ${url}`);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    try {
      await visit(page, url + 'index.html', true);
      // The store must have opened and saved its file in the page (it says so only when it could not).
      const store = page.console.filter((l) => l.includes('Key-value store'));
      for (const line of store) log('store: ' + line);
      if (store.some((l) => l.includes('could not'))) throw new Error('the store failed in the page: ' + store.join('; '));
      // The agreement and the skipped tutorial must be in the browser's storage before the reload.
      await waitFor('the progress to reach the browser storage', async () => {
        const s = await stats(page);
        return s.saves >= 1 && s.stored === s.saves && !s.saving;
      }, seconds(30));
      // The spoken lines ride in the data file: the briefing of level 1 was said, not reported missing.
      const clips = await page.eval("Module.FS.readdir('/usr/share/digsite/voice').filter((f) => f.endsWith('.wav')).length");
      if (!(clips > 0)) throw new Error('the page has no spoken lines in /usr/share/digsite/voice');
      const unspoken = page.console.filter((l) => l.includes('no voice clip'));
      if (unspoken.length) throw new Error('the page could not say: ' + unspoken.join('; '));
      log(`${clips} spoken lines in the page, none missing`);
      log('progress stored; reloading');
      await visit(page, url + 'index.html', false);
      await rotate(page);
      if (page.errors.length) throw new Error('the page threw: ' + page.errors.join('; '));
      await refusedStorage(browser, url + 'index.html');
    } catch (e) {
      try {
        const shot = await page.screenshot();
        writeFileSync(join(shots, 'failure.png'), shot.png);
      } catch {}
      const s = await stats(page).catch(() => null);
      console.log('browser test: page state ' + JSON.stringify(s));
      console.log('browser test: last console lines:\n  ' + page.console.slice(-25).join('\n  '));
      throw e;
    }
  } finally {
    await browser.close();
    server.close();
  }
  log('consent, menu, level selection, level 1; reload kept the progress; refused storage plays on');
  console.log('1 passed, 0 failed');
}

main().catch((e) => {
  console.log('browser test: FAILED: ' + e.message);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
