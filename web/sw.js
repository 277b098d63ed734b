// The service worker: keeps one version of the game (the page and every file it names) so that
// it starts again without a network. A new version is fetched beside the old one and waits:
// the browser hands it the game once every tab of the old one is closed, so a run never
// changes version half-way, and the next start is the new one.
const kBuild = /*cache*/{ "version": "unbuilt", "files": [] }/*cache*/;
const kCache = `frostingline-${kBuild.version}`;

self.addEventListener('install', (event) => {
  // Each file is fetched afresh past the browser's cache only where the cache may be stale: the
  // hashed names never change their contents.
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(
    kBuild.files.map((file) => new Request(file, { cache: /\.[0-9a-f]{8,}\./.test(file) ? 'default' : 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('frostingline-') && name !== kCache)
      .map((name) => caches.delete(name)))));
});

// A tab of the old version that has all its files asks a waiting version to take over; it does
// when that tab is the only one open, so no other tab's run changes version half-way. A tab the
// player has just closed lingers a moment: the tabs are counted again for a few seconds.
const kTakeOverTries = 10;
const kTakeOverRetryMs = 500;
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  const tryTakingOver = (tries) => self.clients.matchAll({ type: 'window', includeUncontrolled: true })
    .then((tabs) => {
      if (tabs.length <= 1) return self.skipWaiting();
      if (tries <= 1) return undefined;
      return new Promise((later) => setTimeout(later, kTakeOverRetryMs)).then(() => tryTakingOver(tries - 1));
    });
  event.waitUntil(tryTakingOver(kTakeOverTries));
});

// The game's own files come from the cache; anything else (the game services) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(request.url).pathname);
  const found = page ? caches.match('./', { cacheName: kCache })
                     : caches.match(request, { cacheName: kCache, ignoreSearch: true });
  event.respondWith(found.then((response) => response ?? fetch(request)));
});
