// The game's page in headless Chromium, served from 127.0.0.1: consent, main menu, level selection and
// level 1 by pointer events at the buttons' places; then a reload, which must come back to the menu without
// asking for consent again and go straight into level 1 (the progress was kept in the browser's storage).
// The second visit taps with fingers, one finger resting on the screen while another taps.
//   node --experimental-websocket tests/web/browser_test.mjs [BUILD_DIR]
// Screenshots are left in BUILD_DIR/browser-test/ for a developer to look at.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, colourCount, sleep, waitFor } from './browser.mjs';
import { layoutCentre, toPage } from './layout.mjs';
import { serve } from '../../web/serve.mjs';

const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const assets = join(source, 'assets');
const built = resolve(process.argv[2] ?? join(source, 'build/web'));
const shots = join(built, 'browser-test');
// Generous: a 2-core machine compiles the .wasm and draws with a software renderer.
const slow = Number(process.env.DIGSITE_WEB_TIMEOUT_SCALE ?? 1);
const seconds = (s) => s * 1000 * slow;

const started = Date.now();
const log = (text) => console.log(`browser test: [${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`);

const buttons = {
  agree: ['Consent', 'Consent/Canvas/AgreeButton'],
  play: ['MainMenu', 'Canvas/MainPanel/PlayButton'],
  level1: ['MainMenu', 'Canvas/LevelPanel/Row/Level1'],
  skip: ['Gameplay', 'Tutorial/Canvas/SkipButton'],
};

async function stats(page) {
  return page.eval('window.digsiteStats ? JSON.parse(JSON.stringify({...digsiteStats, workMs: undefined})) : null');
}

async function where(page, name) {
  const [scene, path] = buttons[name];
  const size = await page.eval('[innerWidth, innerHeight]');
  return toPage(layoutCentre(assets, scene, path), size[0], size[1]);
}

async function press(page, name, how) {
  const at = await where(page, name);
  if (how === 'mouse') return page.click(at.x, at.y);
  // A finger taps the button while another rests on an empty corner of the screen.
  const rest = { x: 4, y: 4, id: 7 };
  const tap = { x: at.x, y: at.y, id: 8 };
  await page.touch('touchStart', [rest]);
  await page.touch('touchStart', [rest, tap]);
  await sleep(60);
  await page.touch('touchEnd', [rest]);
  await page.touch('touchEnd', []);
}

/// Presses `name` until `done()` holds, once every `everyMs`; fails with what it was waiting for.
async function pressUntil(page, name, how, what, done, timeoutMs, everyMs = 2000) {
  const end = Date.now() + timeoutMs;
  for (let attempt = 1; ; attempt++) {
    await press(page, name, how);
    const next = Date.now() + everyMs * slow;
    while (Date.now() < next) {
      if (await done()) return attempt;
      await sleep(100);
    }
    if (Date.now() > end) throw new Error(`pressed ${name} ${attempt} times; still waiting for ${what}`);
  }
}

const sceneIs = (page, name) => async () => (await stats(page))?.scene === name;
const consoleHas = (page, line) => () => page.console.some((l) => l === line);

async function look(page, file, what) {
  const shot = await page.screenshot();
  writeFileSync(join(shots, file), shot.png);
  const colours = colourCount(shot);
  if (colours < 20) throw new Error(`${what} looks blank (${colours} colours in ${file})`);
  log(`${what}: ${file}, ${shot.width}x${shot.height}, ${colours} colours`);
  return shot;
}

async function visit(page, url, first) {
  const how = first ? 'mouse' : 'touch';
  // A mark on the old page tells it from the new one.
  await page.eval('window.digsiteOldPage = true');
  if (first) await page.navigate(url);
  else await page.reload();
  await waitFor('the first drawn frame',
    () => page.eval('!window.digsiteOldPage && window.digsiteStats && digsiteStats.frames > 0'), seconds(90), 200);
  const s = await stats(page);
  log(`first frame after ${(s.firstFrameMs / 1000).toFixed(2)} s`);

  if (first) {
    await waitFor('the consent scene', sceneIs(page, 'Consent'), seconds(60));
    await sleep(1000);
    await look(page, '1-consent.png', 'consent');
    const presses = await pressUntil(page, 'agree', how, 'the consent scene to end',
      async () => (await stats(page)).scene !== 'Consent', seconds(60));
    log(`consent agreed (${presses} press${presses > 1 ? 'es' : ''})`);
  }
  // The splash leads to the menu; a second visit must get there without any press.
  await waitFor('the main menu', sceneIs(page, 'MainMenu'), seconds(90));
  await sleep(1500);
  await look(page, first ? '2-main-menu.png' : '5-main-menu-again.png', 'main menu');
  await pressUntil(page, 'play', how, 'the level selection', consoleHas(page, 'Level1'), seconds(60));
  log('level selection open');
  await sleep(1000);
  if (first) await look(page, '3-level-selection.png', 'level selection');
  await pressUntil(page, 'level1', how, 'the loading screen', async () => (await stats(page)).scene !== 'MainMenu',
    seconds(60));
  await waitFor('the gameplay scene', sceneIs(page, 'Gameplay'), seconds(120));
  if (first) {
    // The first visit shows the tutorial first; its Skip goes on into the level.
    await sleep(1500);
    if (!consoleHas(page, 'level 1')()) {
      await look(page, '4-tutorial.png', 'tutorial');
      await pressUntil(page, 'skip', how, 'the tutorial to end', async () => (await stats(page)).scene !== 'Gameplay',
        seconds(60), 3000);
    }
  }
  await waitFor('the log line "level 1"', consoleHas(page, 'level 1'), seconds(120));
  log('level 1 started');
  await sleep(3000);
  await look(page, first ? '4-level-1.png' : '6-level-1-again.png', 'level 1');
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
      // The agreement and the skipped tutorial must be in the browser's storage before the reload.
      await waitFor('the progress to reach the browser storage', async () => {
        const s = await stats(page);
        return s.saves >= 1 && s.stored === s.saves && !s.saving;
      }, seconds(30));
      log('progress stored; reloading');
      await visit(page, url + 'index.html', false);
      if (page.errors.length) throw new Error('the page threw: ' + page.errors.join('; '));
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
  log('consent, menu, level selection, level 1; reload kept the progress');
  console.log('1 passed, 0 failed');
}

main().catch((e) => {
  console.log('browser test: FAILED: ' + e.message);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
