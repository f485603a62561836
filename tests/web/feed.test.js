// The cross-promotion feed in the browser: fetched by the page from a feed server
// on this machine (https, as the game demands, with a certificate made for the
// run), its icons shown on the menu; hostile, oversized and redirected feeds show
// nothing and stop nothing.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { PNG } = require('pngjs');
const h = require('./harness');

const OUT = process.env.BOO_WEB_OUT || path.join(h.ROOT, 'build', 'web-test');
// Where SDL keeps the game's data in the page (an IndexedDB file system).
const SETTINGS = '/libsdl/boohouse/settings.json';

function iconPng(r, g, b) {
  const png = new PNG({ width: 180, height: 180 });
  for (let i = 0; i < png.data.length; i += 4) png.data.set([r, g, b, 255], i);
  return PNG.sync.write(png);
}

function record(id, image, active = true) {
  return { id, bundle_id: 'com.maker.app' + id, image_url: 'x', active, image_link: image, hit_link: '' };
}

// An https server on 127.0.0.1 with a certificate of its own, answering the page's
// cross-origin requests; notes every path asked for.
async function feedServer(dir) {
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
                           '-days', '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
                           '-keyout', path.join(dir, 'key.pem'), '-out', path.join(dir, 'cert.pem')],
               { stdio: 'ignore' });
  const routes = new Map();
  const asked = [];
  const server = https.createServer({ key: fs.readFileSync(path.join(dir, 'key.pem')),
                                      cert: fs.readFileSync(path.join(dir, 'cert.pem')) }, (req, res) => {
    asked.push(req.url);
    const r = routes.get(req.url);
    const headers = { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' };
    if (!r) {
      res.writeHead(404, headers);
      res.end();
    } else if (r.redirect) {
      res.writeHead(302, { ...headers, Location: r.redirect });
      res.end();
    } else {
      res.writeHead(200, { ...headers, 'Content-Type': r.type });
      res.end(r.body);
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = server.address().port;
  return {
    url: (p) => `https://127.0.0.1:${port}${p}`,
    // The same server under another name: the feed's host rule must refuse it.
    otherHost: (p) => `https://localhost:${port}${p}`,
    route: (p, r) => routes.set(p, r),
    asked,
    stop: () => new Promise((resolve) => server.close(resolve)),
  };
}

describe('the promotion feed in a browser', () => {
  let site, feed, browser, scratch;
  before(async () => {
    fs.mkdirSync(OUT, { recursive: true });
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'boo-feed-'));
    site = await h.serve();
    feed = await feedServer(scratch);
    // The certificate is the run's own; nothing else is trusted on its say.
    browser = await h.launch(['--ignore-certificate-errors']);

    const json = (body) => ({ type: 'application/json', body: JSON.stringify(body) });
    feed.route('/one.png', { type: 'image/png', body: iconPng(240, 90, 30) });
    feed.route('/two.png', { type: 'image/png', body: iconPng(30, 90, 240) });
    feed.route('/good.json', json([record(1, feed.url('/one.png')), record(2, feed.url('/two.png'))]));
    // Pictures from a host the feed does not name, plain http, broken records.
    feed.route('/hostile.json', json([
      record(1, feed.otherHost('/one.png')), record(2, feed.url('/two.png').replace('https:', 'http:')),
      { id: '3', bundle_id: 'com.x&y', image_link: 'http://evil/}' }, [[[[[[]]]]]],
      record(4, 'javascript:alert(1)'),
    ]));
    // Sound records, far more of them than a feed may weigh.
    const many = [];
    for (let i = 1; many.length < 6000; ++i) many.push(record(i, feed.url('/one.png')));
    feed.route('/huge.json', json(many));
    // A feed that is answered by another host after a redirect.
    feed.route('/moved.json', { redirect: feed.otherHost('/good.json') });
  });
  after(async () => {
    if (browser) await browser.close();
    if (feed) await feed.stop();
    if (site) await site.stop();
    if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  });

  // The menu of a page whose stored settings name `feedUrl`, after a reload.
  async function menuWithFeed(feedUrl) {
    const page = await h.openPage(browser);
    // Offline, so that the feed the last test stored is not fetched meanwhile.
    await page.goto(site.url + 'index.html?fullscreen=0&no-sw&offline', { waitUntil: 'load' });
    await h.waitFirstFrame(page);
    await h.frames(page, 10);
    // As a grown-up would edit settings.json on a desktop: the privacy box answered.
    await page.evaluate((file, url) => {
      FS.writeFile(file, JSON.stringify({ Privacy: 1, IconFeedUrl: url }));
      Module.booPersist();
    }, SETTINGS, feedUrl);
    await page.waitForFunction('!Module.booStoring()', { timeout: 10000 });
    feed.asked.length = 0;
    await page.goto(site.url + 'index.html?fullscreen=0&no-sw', { waitUntil: 'load' });
    await h.waitFirstFrame(page);
    return page;
  }

  const shown = (d) => ['Menu/IconAd1/Frame', 'Menu/IconAd2/Frame'].filter(
    (p) => { const n = d.nodes.find((x) => x.path === p); return n && n.activeSelf; });

  it('shows the icons of a sound feed on the menu', async () => {
    const page = await menuWithFeed(feed.url('/good.json'));
    let d;
    for (let i = 0; i < 60; ++i) {
      await h.frames(page, 10);
      d = await h.dump(page);
      if (shown(d).length === 2) break;
    }
    assert.equal(d.scene, 'MainMenu');
    assert.deepEqual(shown(d), ['Menu/IconAd1/Frame', 'Menu/IconAd2/Frame']);
    assert.ok(feed.asked.includes('/good.json') && feed.asked.includes('/one.png') && feed.asked.includes('/two.png'),
              `asked for ${feed.asked}`);
    await page.screenshot({ path: path.join(OUT, 'menu-icons.png') });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  const refused = [
    { name: 'a hostile feed', feed: '/hostile.json', asked: '/hostile.json' },
    { name: 'a feed too big to take', feed: '/huge.json', asked: '/huge.json' },
    { name: 'a feed answered by another host', feed: '/moved.json', asked: '/good.json' },
  ];
  for (const c of refused) {
    it(`shows no icon for ${c.name} and plays on`, async () => {
      const page = await menuWithFeed(feed.url(c.feed));
      // Time for the fetch, its retries' first steps and any icon it wrongly let through.
      for (let i = 0; i < 30 && !feed.asked.includes(c.asked); ++i) await h.frames(page, 10);
      await h.frames(page, 120);
      const d = await h.dump(page);
      assert.ok(feed.asked.includes(c.asked), `the page never asked for ${c.asked}: ${feed.asked}`);
      assert.equal(d.scene, 'MainMenu');
      assert.deepEqual(shown(d), []);
      assert.deepEqual(feed.asked.filter((p) => p.endsWith('.png')), [], 'an icon was fetched');
      assert.deepEqual(page.errors, []);
      const before = await page.evaluate(() => Module.boo.frames);
      await h.frames(page, 5);
      assert.ok((await page.evaluate(() => Module.boo.frames)) > before, 'the game stopped');
      await page.close();
    });
  }
});
