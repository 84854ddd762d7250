// The game's path through its page, shared by the browser test and the browser benchmark: where the
// buttons are, pressing them until the game shows it heard, waiting for scenes and log lines.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { sleep, waitFor } from './browser.mjs';
import { layoutCentre, toPage } from './layout.mjs';

export const source = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const assets = join(source, 'assets');
// Generous by default: a 2-core machine compiles the .wasm and draws with a software renderer.
export const slow = Number(process.env.DIGSITE_WEB_TIMEOUT_SCALE ?? 1);
export const seconds = (s) => s * 1000 * slow;

export const buttons = {
  agree: ['Consent', 'Consent/Canvas/AgreeButton'],
  play: ['MainMenu', 'Canvas/MainPanel/PlayButton'],
  level1: ['MainMenu', 'Canvas/LevelPanel/Row/Level1'],
  skip: ['Gameplay', 'Tutorial/Canvas/SkipButton'],
  closeBriefing: ['Gameplay', 'Canvas/MissionPanel/Card/CloseButton'],
  exit: ['MainMenu', 'Canvas/MainPanel/ExitButton'],
  exitYes: ['MainMenu', 'Canvas/ExitPanel/Card/YesButton'],
};

export async function stats(page) {
  return page.eval('window.digsiteStats ? JSON.parse(JSON.stringify({...digsiteStats, workMs: undefined})) : null');
}

export async function where(page, name) {
  const [scene, path] = buttons[name];
  const size = await page.eval('[innerWidth, innerHeight]');
  return toPage(layoutCentre(assets, scene, path), size[0], size[1]);
}

export async function press(page, name, how) {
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
export async function pressUntil(page, name, how, what, done, timeoutMs, everyMs = 2000) {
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

export const sceneIs = (page, name) => async () => (await stats(page))?.scene === name;
export const consoleHas = (page, line) => () => page.console.some((l) => l === line);

/// From a page just opened to level 1: consent (first visit only; a later visit must come to the menu by
/// itself), the menu's Play, Level 1, the tutorial's Skip (first visit), until the log says "level 1".
/// The first visit clicks with the mouse, a later one taps with fingers. `look(file, what)` takes pictures.
export async function playToLevelOne(page, { first, log = () => {}, look = async () => {} }) {
  const how = first ? 'mouse' : 'touch';
  await waitFor('the first drawn frame',
    () => page.eval('!window.digsiteOldPage && window.digsiteStats && digsiteStats.frames > 0'), seconds(90), 200);
  const s = await stats(page);
  log(`first frame after ${(s.firstFrameMs / 1000).toFixed(2)} s`);

  if (first) {
    await waitFor('the consent scene', sceneIs(page, 'Consent'), seconds(60));
    await sleep(1000);
    await look('1-consent.png', 'consent');
    const presses = await pressUntil(page, 'agree', how, 'the consent scene to end',
      async () => (await stats(page)).scene !== 'Consent', seconds(60));
    log(`consent agreed (${presses} press${presses > 1 ? 'es' : ''})`);
    // Browsers hold sound back until a tap: the game's sound must be running after this one.
    await waitFor('the sound to start after the first tap', async () => {
      const states = await page.eval('window.digsiteSound ? digsiteSound() : []');
      return states.length > 0 && states.every((s) => s === 'running');
    }, seconds(10));
    log('sound running');
  }
  // The splash leads to the menu; a second visit must get there without any press.
  await waitFor('the main menu', sceneIs(page, 'MainMenu'), seconds(90));
  await sleep(1500);
  await look(first ? '2-main-menu.png' : '6-main-menu-again.png', 'main menu');
  await pressUntil(page, 'play', how, 'the level selection', consoleHas(page, 'Level1'), seconds(60));
  log('level selection open');
  await sleep(1000);
  if (first) await look('3-level-selection.png', 'level selection');
  await pressUntil(page, 'level1', how, 'the loading screen', async () => (await stats(page)).scene !== 'MainMenu',
    seconds(60));
  await waitFor('the gameplay scene', sceneIs(page, 'Gameplay'), seconds(120));
  if (first) {
    // The first visit shows the tutorial first; its Skip goes on into the level.
    await sleep(1500);
    if (!consoleHas(page, 'level 1')()) {
      await look('4-tutorial.png', 'tutorial');
      await pressUntil(page, 'skip', how, 'the tutorial to end',
        async () => (await stats(page)).scene !== 'Gameplay' || consoleHas(page, 'level 1')(), seconds(60), 3000);
    }
  }
  await waitFor('the log line "level 1"', consoleHas(page, 'level 1'), seconds(120));
  log('level 1 started');
  await sleep(3000);
  await look(first ? '5-level-1.png' : '7-level-1-again.png', 'level 1');
}

