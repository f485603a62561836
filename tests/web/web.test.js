// The web build played in headless Chromium, by touch, against the native game.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require('./harness');

const OUT = process.env.BOO_WEB_OUT || path.join(h.ROOT, 'build', 'web-test');
// Where the menu's buttons are on a 1600x720 screen (engine pixels, origin bottom-left).
const PRIVACY_OK = [886, 262];
const PLAY = [800, 290];

function node(d, name) { return d.nodes.find((n) => n.name === name); }

describe('the web build in a browser', () => {
  let server, browser, page;
  before(async () => {
    fs.mkdirSync(OUT, { recursive: true });
    server = await h.serve();
    browser = await h.launch();
    page = await h.openPage(browser);
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) await server.stop();
  });

  it('loads and shows the menu, asking nothing of any other host', async () => {
    const elsewhere = [];
    const watch = (req) => { if (!req.url().startsWith(server.url)) elsewhere.push(req.url()); };
    page.on('request', watch);
    await page.goto(server.url + 'index.html?fullscreen=0', { waitUntil: 'load' });
    await h.waitFirstFrame(page);
    await h.frames(page, 30);
    const d = await h.dump(page);
    assert.equal(d.scene, 'MainMenu');
    assert.equal(node(d, 'PrivacyBox').activeInHierarchy, true, 'a first visit asks the grown-up first');
    const shot = path.join(OUT, 'menu.png');
    await page.screenshot({ path: shot });
    // Something is drawn: the menu is no flat colour.
    const png = h.readPng(shot);
    const colours = new Set();
    for (let i = 0; i < png.data.length; i += 4 * 97) colours.add(png.data.readUInt32BE(i));
    assert.ok(colours.size > 50, `only ${colours.size} colours on the menu`);
    assert.deepEqual(page.errors, []);
    // No feed address is set: the promotion icons fetch nothing.
    page.off('request', watch);
    assert.deepEqual(elsewhere.filter((u) => !u.startsWith('data:') && !u.startsWith('blob:')), []);
  });

  it('keeps a changed setting across a reload', async () => {
    await h.tap(page, ...PRIVACY_OK);
    await h.frames(page, 10);
    assert.equal(node(await h.dump(page), 'PrivacyBox').activeInHierarchy, false);
    await page.waitForFunction('!Module.booStoring()', { timeout: 10000 });
    await page.reload({ waitUntil: 'load' });
    await h.waitFirstFrame(page);
    await h.frames(page, 30);
    const d = await h.dump(page);
    assert.equal(d.scene, 'MainMenu');
    assert.equal(node(d, 'PrivacyBox').activeInHierarchy, false, 'the accepted privacy box came back');
  });

  it('plays into the garden by touch', async () => {
    await h.frames(page, 30);
    await h.tap(page, ...PLAY);
    const d = await h.waitScene(page, 'HouseOutDoor', 60000);
    assert.equal(d.scene, 'HouseOutDoor');
  });

  it('takes the back gesture as the back key', async () => {
    await h.frames(page, 30);
    await page.evaluate(() => history.back());
    await h.waitScene(page, 'MainMenu', 30000);
    // The page keeps its own history entry: a second back is caught as well.
    assert.equal(await page.evaluate(() => history.state && history.state.boohouse), 'game');
  });

  it('lands a dragged prop where the native replay of the same touches puts it', async () => {
    // A swipe of the garden, then the shovel carried into the bed; then long enough for
    // it to dig and be put down again.
    const session = fs.readFileSync(path.join(h.ROOT, 'tests/fixtures/sessions/garden_flower_grown.txt'), 'utf8')
      .split('\n').slice(0, 46).concat(Array(240).fill('frame 0.016667')).join('\n') + '\n';
    const file = path.join(OUT, 'shovel.txt');
    fs.writeFileSync(file, session);
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'boo-native-'));
    h.native(['--headless', '--scene', 'HouseOutDoor', '--seed', '1', '--frames', '1',
              '--dump', path.join(OUT, 'shovel-start.json'), '--data-dir', data]);
    h.native(['--headless', '--scene', 'HouseOutDoor', '--seed', '1', '--replay', file,
              '--dump', path.join(OUT, 'shovel-native.json'), '--data-dir', data]);
    const want = JSON.parse(fs.readFileSync(path.join(OUT, 'shovel-native.json'), 'utf8'));

    const p = await h.openPage(browser);
    await p.goto(server.url + 'index.html?fullscreen=0&no-sw&scene=HouseOutDoor&seed=1', { waitUntil: 'load' });
    await h.waitFirstFrame(p);
    await p.waitForFunction('Module.boo.housePack', { timeout: 30000 });
    await h.frames(p, 5);
    await h.playRecording(p, session);
    // Settled as in the native run, whatever the browser's frame times were.
    await h.frames(p, 60);
    const got = await h.dump(p);
    fs.writeFileSync(path.join(OUT, 'shovel-web.json'), JSON.stringify(got, null, 1));
    await p.close();

    // The shovel dug the bed and was put down left of it, in both.
    const start = node(JSON.parse(fs.readFileSync(path.join(OUT, 'shovel-start.json'), 'utf8')), 'Shovel');
    const a = node(want, 'Shovel'), b = node(got, 'Shovel');
    assert.ok(Math.abs(a.position[0] - start.position[0]) > 1, 'the native replay no longer moves the shovel');
    assert.equal(node(want, 'DugHole').activeSelf, true, 'the native replay no longer digs the bed');
    assert.equal(node(got, 'DugHole').activeSelf, true, 'the page did not dig the bed');
    assert.equal(b.path, a.path);
    for (const i of [0, 1])
      assert.ok(Math.abs(a.position[i] - b.position[i]) < 0.05, `shovel at ${b.position}, native ${a.position}`);
  });

  it('draws the garden as the native game does', async (t) => {
    const frames = 120;
    const nativePng = path.join(OUT, 'garden-native.png');
    const webPng = path.join(OUT, 'garden-web.png');
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'boo-native-'));
    h.native(['--headless', '--scene', 'HouseOutDoor', '--seed', '1', '--frames', String(frames),
              '--screenshot', nativePng, '--data-dir', data]);
    const p = await h.openPage(browser);
    await p.goto(server.url + 'index.html?fullscreen=0&no-sw&scene=HouseOutDoor&seed=1', { waitUntil: 'load' });
    await h.waitFirstFrame(p);
    await p.waitForFunction('Module.boo.housePack', { timeout: 30000 });
    await h.frames(p, frames);
    await p.screenshot({ path: webPng });
    await p.close();
    // Moving things (the ghost, the bat, the butterfly) are where their clocks put
    // them; the rest is the same picture through another renderer.
    // A picture left out, or red and blue swapped, differs in far more than half.
    const share = h.differingShare(h.readPng(nativePng), h.readPng(webPng), 48);
    t.diagnostic(`${(share * 100).toFixed(2)}% of the pixels differ by more than 48 (${OUT})`);
    assert.ok(share < 0.05, `${(share * 100).toFixed(2)}% of the pixels differ`);
  });

  it('shows a phone held upright the turn-your-phone picture, and the game once turned', async () => {
    const p = await browser.newPage();
    await p.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await p.goto(server.url + 'index.html?no-sw', { waitUntil: 'load' });
    await h.waitFirstFrame(p);
    const shown = () => p.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    assert.equal(await shown(), true);
    await p.screenshot({ path: path.join(OUT, 'phone-upright.png') });
    await p.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await h.frames(p, 20);
    assert.equal(await shown(), false);
    // The game's screen follows the window: the drawable is the turned phone's, in device pixels.
    const d = await h.dump(p);
    assert.equal(d.scene, 'MainMenu');
    assert.deepEqual(await p.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1688, 780]);
    await p.close();
  });

  it('starts and plays with the network cut once the service worker is in', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction('!!navigator.serviceWorker.controller', { timeout: 30000 });
    }
    await server.stop();
    server = null;
    await page.reload({ waitUntil: 'load' });
    await h.waitFirstFrame(page);
    await page.waitForFunction('Module.boo.housePack', { timeout: 30000 });
    await h.frames(page, 30);
    assert.equal((await h.dump(page)).scene, 'MainMenu');
    await h.tap(page, ...PLAY);
    await h.waitScene(page, 'HouseOutDoor', 60000);
  });
});

describe('an update of the page', () => {
  it('is fetched whole into a new cache and takes over once the old build is closed', async () => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'boo-site-'));
    fs.cpSync(h.SITE, site, { recursive: true });
    const server = await h.serve(site);
    const browser = await h.launch();
    try {
      const caches = (p) => p.evaluate(async () => (await caches.keys()).sort());
      const worker = (p) => p.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return { active: !!(r && r.active), waiting: !!(r && r.waiting), installing: !!(r && r.installing) };
      });
      let page = await h.openPage(browser);
      await page.goto(server.url + 'index.html?fullscreen=0', { waitUntil: 'load' });
      await h.waitFirstFrame(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // A returning visit: the page now runs under the worker.
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction('!!navigator.serviceWorker.controller', { timeout: 30000 });
      await h.waitFirstFrame(page);
      const before = await caches(page);
      assert.equal(before.length, 1);

      // A new build: one file changed, the worker written again.
      fs.appendFileSync(path.join(site, 'boohouse.css'), '\n/* next build */\n');
      execFileSync('python3', [path.join(h.ROOT, 'web', 'make_sw.py'), path.join(h.ROOT, 'web', 'sw.js'), site]);
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting,
                                 { timeout: 30000, polling: 200 });
      // The running page keeps its build: the new cache is complete, the old one still in use.
      const during = await caches(page);
      assert.equal(during.length, 2);
      assert.ok(during.includes(before[0]));
      const fresh = during.find((n) => n !== before[0]);
      const count = (p, name) => p.evaluate(async (name) => (await (await caches.open(name)).keys()).length, name);
      assert.equal(await count(page, fresh), await count(page, before[0]), 'the new cache holds every file');
      assert.equal((await worker(page)).waiting, true);

      // With the old build closed, the next start is the new build alone.
      await page.close();
      page = await h.openPage(browser);
      await page.goto(server.url + 'index.html?fullscreen=0', { waitUntil: 'load' });
      await page.waitForFunction(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return r && r.active && !r.waiting && (await caches.keys()).length === 1;
      }, { timeout: 30000, polling: 200 });
      assert.deepEqual(await caches(page), [fresh]);
      await h.waitFirstFrame(page);
    } finally {
      await browser.close();
      await server.stop();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });
});
