// The page's service worker: keeps every file of one build in a cache named for
// that build, and answers from it. A new build is fetched whole into a new cache;
// it takes over only once no page of the old build is open (a running page goes on
// fetching its later files, the rooms' pack among them, from its own build), and
// then the old cache goes. A half-fetched update never mixes with the build that
// is running.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'boohouse-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // Fresh from the network, not from the browser's HTTP cache.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    } catch (e) {
      await caches.delete(CACHE);  // an incomplete copy is no copy
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('boohouse-') && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's own address with its flags (?scene=…) is the page.
    const hit = await cache.match(req, { ignoreSearch: true });
    return hit || fetch(req);
  })());
});
