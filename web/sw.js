// The page's service worker, where the page is served: it keeps the page and its manifest, so
// that the page opens and works offline, and takes each anew whenever the network answers.
"use strict";

const CACHE = "vorn-page";
const FILES = ["index.html", "manifest.webmanifest"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

// The network first, so that a newer page is taken as soon as it is there; offline, what was
// kept, and the page itself for its folder's address.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || (request.mode === "navigate" ? caches.match("index.html") : kept))
    .then((kept) => kept || Response.error())));
});
