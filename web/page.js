// The page around the game: its picture fills the screen, its saved progress lives in the browser's storage,
// and its sound starts with the first tap. Loaded before digsite.js, which reads window.Module.
'use strict';
(function () {
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const dataDir = '/data';
  // The page may be closed or frozen once hidden: what the game holds back is written now.
  function saveNow() {
    if (Module._digsite_save_now) Module._digsite_save_now();
  }
  window.addEventListener('pagehide', saveNow);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') saveNow(); });

  // What the page's test and benchmark read: when the first frame was drawn, how long each frame's work
  // took, the scene on screen, how many times progress was saved.
  const stats = { firstFrameMs: null, frames: 0, workMs: [], scene: '', scenes: [], saves: 0, stored: 0, saving: false };
  window.digsiteStats = stats;

  // Browsers keep sound off until the first tap or key: every audio context the game makes starts then.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Recorded = class extends NativeAudioContext {
      constructor(...args) {
        super(...args);
        contexts.push(this);
      }
    };
    window.AudioContext = Recorded;
    window.webkitAudioContext = Recorded;
  }
  function startSound() {
    for (const c of contexts) if (c.state === 'suspended') c.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'click', 'keydown'])
    document.addEventListener(type, startSound, { capture: true, passive: true });
  window.digsiteSound = () => contexts.map((c) => c.state);

  // No page scrolling, zooming or long-press menus while playing.
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop);
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // Saved progress: the data folder is kept in IndexedDB. A browser that refuses storage (private windows,
  // blocked site data) still plays; progress then lasts until the page closes, and the child is told nothing.
  let storage = false;
  let saving = false;
  let saveAgain = false;
  function saveProgress() {
    stats.saves++;
    if (!storage) return;
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = stats.saving = true;
    const covering = stats.saves;
    Module.FS.syncfs(false, (err) => {
      saving = stats.saving = false;
      if (err) console.warn('digsite: progress not copied to the browser storage: ' + err);
      else stats.stored = covering;
      if (saveAgain) {
        saveAgain = false;
        saveProgress();
      }
    });
  }
  function mountSavedProgress() {
    const FS = Module.FS;
    FS.mkdir(dataDir);
    try {
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
    } catch (e) {
      console.warn('digsite: no browser storage (' + e + '); progress kept for this visit only');
      return;
    }
    // Some refusals never answer at all: the game starts without its saved progress after a while.
    let answered = false;
    const answer = (err) => {
      if (answered) return;
      answered = true;
      storage = !err;
      if (err) console.warn('digsite: browser storage refused (' + err + '); progress kept for this visit only');
      Module.removeRunDependency('saved-progress');
    };
    Module.addRunDependency('saved-progress');
    setTimeout(() => answer('no answer'), 5000);
    try {
      FS.syncfs(true, answer);
    } catch (e) {
      answer(e);
    }
  }


  window.Module = {
    canvas,
    arguments: [],
    preRun: [
      () => {
        Module.ENV.SDL_VIDEODRIVER = 'emscripten';
        mountSavedProgress();
      },
    ],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: (text) => {
      status.textContent = text;
      status.hidden = !text;
    },
    saveProgress,
    sceneShown: (name) => {
      stats.scene = name;
      stats.scenes.push(name);
    },
    frameDone: (workMs) => {
      if (stats.firstFrameMs === null) stats.firstFrameMs = performance.now();
      stats.frames++;
      if (stats.workMs.length < 100000) stats.workMs.push(workMs);
    },
  };
  window.addEventListener('error', (e) => Module.setStatus('Something went wrong: ' + e.message));
})();
