// The page's service worker: it keeps every file of one build in a cache named after the build's
// version, so the page starts without the network. The page itself is asked of the network
// first (a new build is seen at once) and taken from the cache when the network fails; every
// other file is taken from the cache. A new build's worker caches its own files, takes over and
// deletes the caches of older builds. PackPage.js fills in the version and the files.
'use strict';
const kVersion = '@PA_VERSION@';
const kFiles = @PA_FILES@;
const kPrefix = 'pocket-arcade-';
const kCache = kPrefix + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate' || url.pathname.endsWith('/arcade.html');
  if (page) {
    event.respondWith(fetch(request).catch(() =>
      caches.open(kCache).then((cache) => cache.match('arcade.html', { ignoreSearch: true }))
        .then((response) => response || Response.error())));
    return;
  }
  event.respondWith(caches.open(kCache).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((response) => response || fetch(request)));
});
