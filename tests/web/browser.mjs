// Headless Chromium driven over the DevTools protocol with node's own WebSocket: no packages needed.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// The browser: CHROMIUM if set, else chromium (or chromium-browser, google-chrome) on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium found on PATH (scripts/web installs Debian\'s; or set CHROMIUM)');
}

/// Waits for `check()` to return something truthy, polling; throws `what` on timeout.
export async function waitFor(what, check, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(everyMs);
  }
}

export class Browser {
  /// Starts headless Chromium with a profile folder of its own (kept across pages, so storage persists).
  static async launch({ width = 1280, height = 720 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'digsite-chromium-'));
    const args = [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-first-run', '--no-default-browser-check', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--disable-extensions', '--mute-audio',
      // A background tab must not be slowed down: the test measures and waits for frames.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      `--window-size=${width},${height}`, `--user-data-dir=${profile}`,
      '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium refuses to start as root with its sandbox on; users are not root.
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const proc = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
    // However this script ends (a failure, Ctrl-C, a closed pipe), the browser goes with it.
    const stop = () => {
      if (proc.exitCode === null) proc.kill('SIGKILL');
      try {
        rmSync(profile, { recursive: true, force: true });
      } catch {} // the browser may still be writing there; it is a temporary folder

    };
    process.once('exit', stop);
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.once(signal, () => (stop(), process.exit(1)));
    let stderr = '';
    proc.stderr.on('data', (d) => (stderr = (stderr + d).slice(-4000)));
    const portFile = join(profile, 'DevToolsActivePort');
    try {
      await waitFor('Chromium to open its DevTools port', () => proc.exitCode === null && existsSync(portFile)
        && readFileSync(portFile, 'utf8').includes('\n'), 30000);
    } catch (e) {
      proc.kill('SIGKILL');
      throw new Error(`${e.message}; chromium said: ${stderr}`);
    }
    const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
    const browser = new Browser(proc, profile, width, height);
    await browser.connect(`ws://127.0.0.1:${port}${path}`);
    return browser;
  }

  constructor(proc, profile, width, height) {
    Object.assign(this, { proc, profile, width, height, nextId: 1, calls: new Map(), listeners: [] });
  }

  connect(url) {
    return new Promise((done, fail) => {
      const ws = new WebSocket(url);
      this.ws = ws;
      ws.onopen = () => done();
      ws.onerror = (e) => fail(new Error('cannot reach the DevTools protocol: ' + (e.message || e.type)));
      ws.onmessage = (m) => {
        const msg = JSON.parse(m.data);
        if (msg.id && this.calls.has(msg.id)) {
          const { resolve, reject, method } = this.calls.get(msg.id);
          this.calls.delete(msg.id);
          if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
          else resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      };
      ws.onclose = () => {
        for (const { reject, method } of this.calls.values()) reject(new Error(`${method}: the browser went away`));
        this.calls.clear();
      };
    });
  }

  send(method, params = {}, sessionId, timeoutMs = 30000) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.calls.delete(id);
        reject(new Error(`${method}: no answer within ${timeoutMs / 1000} s`));
      }, timeoutMs);
      this.calls.set(id, {
        method,
        resolve: (v) => (clearTimeout(timer), resolve(v)),
        reject: (e) => (clearTimeout(timer), reject(e)),
      });
      this.ws.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
    });
  }

  /// A new tab with the page's console collected.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.push((msg) => msg.sessionId === sessionId && page.event(msg));
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: this.width, height: this.height, deviceScaleFactor: 1, mobile: false });
    return page;
  }

  async close() {
    try {
      await this.send('Browser.close', {}, undefined, 5000);
    } catch {}
    await Promise.race([new Promise((r) => this.proc.once('exit', r)), sleep(5000)]);
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    Object.assign(this, { browser, sessionId, targetId, console: [], errors: [] });
  }

  send(method, params = {}, timeoutMs) {
    return this.browser.send(method, params, this.sessionId, timeoutMs);
  }

  event(msg) {
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      this.console.push(text);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      this.errors.push(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text);
    }
  }

  async navigate(url) {
    this.console = [];
    this.errors = [];
    await this.send('Page.navigate', { url });
  }

  async reload() {
    this.console = [];
    this.errors = [];
    await this.send('Page.reload', { ignoreCache: false });
  }

  /// Evaluates an expression in the page and returns its value.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  /// A mouse click (down and up) at page pixels.
  async click(x, y) {
    const at = { x, y, button: 'left', clickCount: 1, pointerType: 'mouse' };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
    await sleep(60);
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
  }

  /// Touches: type touchStart/touchMove/touchEnd with points [{x, y, id}].
  async touch(type, points) {
    await this.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  /// A screenshot of the page as { width, height, rgb(x, y) }.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    return { png, ...decodePng(png) };
  }
}

/// Decodes an 8-bit RGB or RGBA PNG (what Chromium writes).
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, bpp = 0;
  const idat = [];
  while (pos < buf.length) {
    const n = buf.readUInt32BE(pos);
    const kind = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + n);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG pixel format');
      bpp = body[9] === 6 ? 4 : 3;
    } else if (kind === 'IDAT') idat.push(body);
    pos += 12 + n;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? pixels[out + x - bpp] : 0;
      const b = y > 0 ? pixels[out - stride + x] : 0;
      const c = x >= bpp && y > 0 ? pixels[out - stride + x - bpp] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[out + x] = v & 255;
    }
  }
  const rgb = (x, y) => {
    const i = y * stride + x * bpp;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  };
  return { width, height, rgb };
}

/// How many different colours a grid of samples finds: a blank page has one or two.
export function colourCount(shot, step = 8) {
  const seen = new Set();
  for (let y = 0; y < shot.height; y += step)
    for (let x = 0; x < shot.width; x += step) seen.add(shot.rgb(x, y).join(','));
  return seen.size;
}
