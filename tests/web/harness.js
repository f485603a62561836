// The web build served on the loopback address, a headless Debian Chromium that
// plays it by touch over the DevTools protocol, and the native game beside it.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.BOO_WEB_SITE || path.join(ROOT, 'build', 'web');
const NATIVE = process.env.BOO_NATIVE || path.join(ROOT, 'build', 'debug', 'app', 'boohouse');
const WIDTH = 1600, HEIGHT = 720;

function findChromium() {
  if (process.env.BOO_CHROMIUM) return process.env.BOO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set BOO_CHROMIUM)');
}

// Serves the page (or a copy of it in `site`); resolves with its address once the
// server listens.
function serve(site = SITE) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(ROOT, 'web', 'serve.py'), site, '--port', '0', '--quiet'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ url: m[0], stop: () => new Promise((r) => { child.once('exit', r); child.kill(); }) });
    });
    child.once('exit', (code) => reject(new Error('server ended: ' + code)));
  });
}

async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'boo-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', '--user-data-dir=' + profile,
                '--autoplay-policy=no-user-gesture-required', ...extraArgs];
  // Chromium will not start as root with its sandbox; nobody else needs this.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           defaultViewport: null, protocolTimeout: 120000 });
  browser.profile = profile;
  return browser;
}

// A page the size of the native game's default screen, with a touch screen.
async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (process.env.BOO_WEB_VERBOSE) console.log('page:', m.text()); });
  page.cdp = await page.createCDPSession();
  return page;
}

async function waitFirstFrame(page, timeout = 30000) {
  await page.waitForFunction('window.Module && Module.boo && Module.boo.firstFrameAt > 0', { timeout });
}

// Resolves once the game has run `n` more frames.
function frames(page, n = 1) {
  return page.evaluate((n) => new Promise((resolve) => {
    const until = Module.boo.frames + n;
    (function poll() { if (Module.boo.frames >= until) resolve(); else requestAnimationFrame(poll); })();
  }), n);
}

async function dump(page) {
  const text = await page.evaluate(() => {
    if (!Module.ccall('boo_web_dump', 'number', ['string'], ['/tmp/boo-dump.json'])) return '';
    return new TextDecoder().decode(FS.readFile('/tmp/boo-dump.json'));
  });
  if (!text) throw new Error('the game wrote no dump');
  return JSON.parse(text);
}

async function waitScene(page, name, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const d = await dump(page);
    if (d.scene === name) return d;
    if (Date.now() > end) throw new Error(`still in ${d.scene}, not ${name}`);
    await frames(page, 10);
  }
}

// Engine pixels (origin bottom-left, as in recordings) → the page's touch points.
function touch(page, type, x, y) {
  const points = type === 'touchEnd' ? [] : [{ x, y: HEIGHT - y, id: 0, radiusX: 1, radiusY: 1, force: 1 }];
  return page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await frames(page, 2);
  await touch(page, 'touchEnd', x, y);
  await frames(page, 2);
}

// Plays a recording's touches into the page, one recorded frame per game frame.
async function playRecording(page, text) {
  const kinds = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
  for (const line of text.split('\n')) {
    const w = line.trim().split(/\s+/);
    if (w[0] === 'frame') await frames(page, 1);
    else if (kinds[w[0]]) await touch(page, kinds[w[0]], Number(w[2]), Number(w[3]));
  }
}

function native(args) {
  return execFileSync(NATIVE, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

// The share of pixels whose colour differs by more than `tolerance` in any channel.
function differingShare(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differ = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
                       Math.abs(a.data[i + 2] - b.data[i + 2]));
    if (d > tolerance) differ++;
  }
  return differ / (a.width * a.height);
}

module.exports = { ROOT, SITE, NATIVE, WIDTH, HEIGHT, serve, launch, openPage, waitFirstFrame, frames, dump,
                   waitScene, touch, tap, playRecording, native, readPng, differingShare };
