// The page's service worker: one cache of one build's files, so that the page opens and plays
// with no network. The build writes its version in: a digest of the page's four files that it
// checks again when it fetches them, so a half-published build is never taken up.
'use strict';
var VERSION = '@CROSSINGS_PAGE_VERSION@';
var CACHE = 'crossings-' + VERSION;
// The files the version is a digest of, in its order, and the rest of the page's files.
var CHECKED = ['index.html', 'index.js', 'index.wasm', 'index.data'];
var OTHERS = ['manifest.json', 'icon-192.png', 'icon-512.png'];

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function(byte) {
    return (byte < 16 ? '0' : '') + byte.toString(16);
  }).join('');
}

function digest(buffer) {
  return crypto.subtle.digest('SHA-256', buffer).then(hex);
}

function fetchFile(name, mode) {
  return fetch(new Request(name, {cache: mode})).then(function(response) {
    if (!response.ok) {
      throw new Error(name + ': ' + response.status);
    }
    return response;
  });
}

// Fetches the build's files (mode 'default': as the page just loaded them, where the HTTP cache
// still holds them; 'reload': from the server), checks them against the version and keeps them.
// Files from another build give null; a file missing fails the install, and the build
// before stays in use.
function keepBuild(mode) {
  return Promise.all(CHECKED.map(function(name) {
    return fetchFile(name, mode);
  })).then(function(responses) {
    return Promise.all(responses.map(function(response) {
      return response.clone().arrayBuffer().then(digest);
    })).then(function(digests) {
      return digest(new TextEncoder().encode(digests.join(' ')));
    }).then(function(version) {
      if (version != VERSION) {
        return null;
      }
      return Promise.all(OTHERS.map(function(name) {
        return fetchFile(name, mode);
      }));
    }).then(function(others) {
      if (others === null) {
        return null;
      }
      return caches.open(CACHE).then(function(cache) {
        var kept = [cache.put('./', responses[0].clone())];
        responses.forEach(function(response, k) {
          kept.push(cache.put(CHECKED[k], response));
        });
        others.forEach(function(response, k) {
          kept.push(cache.put(OTHERS[k], response));
        });
        return Promise.all(kept);
      }).then(function() {
        return true;
      });
    });
  });
}

// The files the browser holds may be older than the server's; the server's must be this build.
self.addEventListener('install', function(event) {
  event.waitUntil(keepBuild('default').then(function(kept) {
    return kept || keepBuild('reload');
  }).then(function(kept) {
    if (!kept) {
      throw new Error('the files on the server are not build ' + VERSION);
    }
  }));
});

// Once in charge, the builds before are dropped.
self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('crossings-') == 0 && name != CACHE;
    }).map(function(name) {
      return caches.delete(name);
    }));
  }).then(function() {
    return self.clients.claim();
  }));
});

// The page asks a waiting build to take over while no game has started on it.
self.addEventListener('message', function(event) {
  if (event.data == 'take-over') {
    self.skipWaiting();
  }
});

// The page's files come from this build's cache; anything else from the network.
self.addEventListener('fetch', function(event) {
  if (event.request.method != 'GET') {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(event.request, {ignoreSearch: true});
  }).then(function(kept) {
    return kept || fetch(event.request);
  }));
});
