// The web build's figures in headless Chromium (SwiftShader's WebGL 2): what a
// first visit transfers (gzip), navigation to the first drawn menu frame, and the
// garden's frames while a finger drags the shovel round in circles. Prints one JSON
// line. Usage: node bench/web_bench.js [runs]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('../tests/web/harness');

function quantile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : 0;
}

// What a first visit fetches, gzipped as a host would send it.
function transferBytes() {
  const code = ['index.html', 'page.js', 'boohouse.css', 'boohouse.js', 'boohouse.wasm', 'menu.js', 'house.js',
                'sw.js', 'manifest.webmanifest'];
  const out = { codeGzip: 0, assetsGzip: 0, codeRaw: 0, assetsRaw: 0 };
  for (const name of fs.readdirSync(h.SITE)) {
    const data = fs.readFileSync(path.join(h.SITE, name));
    const kind = code.includes(name) ? 'code' : 'assets';
    out[kind + 'Raw'] += data.length;
    out[kind + 'Gzip'] += zlib.gzipSync(data, { level: 9 }).length;
  }
  return out;
}

async function main() {
  const runs = Number(process.argv[2] || 3);
  const server = await h.serve();
  const browser = await h.launch();
  const result = { ...transferBytes(), firstMenuFrameMs: [], garden: null };
  try {
    for (let i = 0; i < runs; i++) {
      // A fresh context each time: nothing cached, no service worker.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: h.WIDTH, height: h.HEIGHT, deviceScaleFactor: 1, hasTouch: true });
      await page.goto(server.url + 'index.html?fullscreen=0&no-sw', { waitUntil: 'load' });
      await h.waitFirstFrame(page);
      // performance.now() counts from the navigation's start.
      result.firstMenuFrameMs.push(await page.evaluate(() => Module.boo.firstFrameAt));
      await context.close();
    }
    const page = await h.openPage(browser);
    await page.goto(server.url + 'index.html?fullscreen=0&no-sw&scene=HouseOutDoor&seed=1', { waitUntil: 'load' });
    await h.waitFirstFrame(page);
    await h.frames(page, 60);
    // The shovel by the garden bed, then round and round.
    const cx = 418, cy = 262, warmup = 30, measured = 240;
    await h.touch(page, 'touchStart', cx, cy);
    await h.frames(page, 1);
    await page.evaluate(() => {
      Module.boo.intervals = [];
      let last = 0;
      (function tick(t) {
        if (last) Module.boo.intervals.push(t - last);
        last = t;
        if (Module.boo.intervals) requestAnimationFrame(tick);
      })(0);
    });
    for (let i = 0; i < warmup + measured; i++) {
      if (i === warmup) await page.evaluate(() => { Module.boo.timing = []; Module.boo.intervals = []; });
      const a = (i / 30) * 2 * Math.PI;
      await h.touch(page, 'touchMove', cx + 200 + Math.cos(a) * 120, cy + 40 + Math.sin(a) * 80);
      await h.frames(page, 1);
    }
    const { work, intervals } = await page.evaluate(() => {
      const r = { work: Module.boo.timing, intervals: Module.boo.intervals };
      Module.boo.timing = null;
      Module.boo.intervals = null;
      return r;
    });
    // Again, each frame waiting for the GPU (SwiftShader) to finish drawing it.
    await page.evaluate(() => { Module.boo.finishGpu = true; Module.boo.timing = []; });
    for (let i = 0; i < measured; i++) {
      const a = (i / 30) * 2 * Math.PI;
      await h.touch(page, 'touchMove', cx + 200 + Math.cos(a) * 120, cy + 40 + Math.sin(a) * 80);
      await h.frames(page, 1);
    }
    const withGpu = await page.evaluate(() => { const t = Module.boo.timing; Module.boo.timing = null; return t; });
    await h.touch(page, 'touchEnd', cx, cy);
    result.garden = {
      frames: work.length,
      workP50Ms: quantile(work, 0.5), workP95Ms: quantile(work, 0.95),
      intervalP50Ms: quantile(intervals, 0.5), intervalP95Ms: quantile(intervals, 0.95),
      gpuFrames: withGpu.length, withGpuP50Ms: quantile(withGpu, 0.5), withGpuP95Ms: quantile(withGpu, 0.95),
    };
  } finally {
    await browser.close();
    await server.stop();
  }
  result.firstMenuFrameMs.sort((a, b) => a - b);
  console.log(JSON.stringify(result));
}

main().catch((e) => { console.error(e); process.exit(1); });
