// The page's service worker: one cache of one build's files, so that the page opens and plays
// with no network. The build writes its version in: a digest of the page's five files that it
// checks again when it fetches them, so a half-published build is never taken up; and each
// file's own digest, so that a kept copy that no longer matches is never served.
'use strict';
var VERSION = '@CROSSINGS_PAGE_VERSION@';
var DIGESTS = {@CROSSINGS_PAGE_DIGESTS@};
var CACHE = 'crossings-' + VERSION;
// The files the version is a digest of, in its order, and the rest of the page's files.
var CHECKED = ['index.html', 'index.js', 'index.wasm', 'index.data', 'current.ogg'];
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

// The page asks a waiting build to take over while no game has started on it, and drops the
// kept copies of the files a failed start names (all of them when it names none), so that its
// reload fetches them again.
self.addEventListener('message', function(event) {
  if (event.data == 'take-over') {
    self.skipWaiting();
  } else if (event.data && event.data.drop !== undefined) {
    event.waitUntil(dropKept(event.data.drop));
  }
});

function dropKept(name) {
  return caches.open(CACHE).then(function(cache) {
    var names = CHECKED.indexOf(name) >= 0 ? [name] : CHECKED;
    return Promise.all(names.map(function(dropped) {
      return Promise.all([cache.delete(dropped), dropped == 'index.html' ? cache.delete('./') :
                          null]);
    }));
  });
}

// Which of the build's checked files a request is for ('index.html' for the folder), or null.
function checkedName(request) {
  var scope = self.registration.scope;
  if (request.url.indexOf(scope) != 0) {
    return null;
  }
  var name = request.url.slice(scope.length).split(/[?#]/)[0] || 'index.html';
  return DIGESTS[name] ? name : null;
}

// A kept copy of a checked file, served only while it matches its digest (checked each time it
// is served, a few milliseconds off the page's thread); a damaged one is dropped and null given
// in its place.
function soundCopy(cache, name, kept) {
  return kept.clone().arrayBuffer().then(digest).then(function(found) {
    if (found == DIGESTS[name]) {
      return kept;
    }
    console.warn('crossings: the kept ' + name + ' is damaged; fetching it again');
    return dropKept(name).then(function() {
      return null;
    });
  });
}

// A checked file from the server, kept again when it is this build's. Without a network, a
// failure that names the file: for the page itself a short page of its own with a Reload button.
function fetchChecked(cache, name, request) {
  return fetch(new Request(request.url, {cache: 'reload'})).then(function(response) {
    if (!response.ok) {
      return response;
    }
    return response.clone().arrayBuffer().then(digest).then(function(found) {
      if (found != DIGESTS[name]) {
        return response;
      }
      return cache.put(name, response.clone()).then(function() {
        return name == 'index.html' ? cache.put('./', response.clone()) : null;
      }).then(function() {
        return response;
      });
    });
  }, function() {
    var words = 'The copy of ' + name + ' kept for playing offline was damaged, and the ' +
        'network cannot be reached to fetch it again.';
    if (name != 'index.html') {
      return new Response(words, {status: 503, statusText: 'Offline copy damaged',
                                  headers: {'X-Crossings-Failure': 'the copy kept for playing ' +
                                            'offline was damaged, and there is no network to ' +
                                            'fetch it again'}});
    }
    return new Response('<!doctype html><html lang="en"><meta charset="utf-8">' +
        '<meta name="viewport" content="width=device-width, initial-scale=1">' +
        '<title>crossings</title><body style="background:#111;color:#eee;font-family:sans-serif;' +
        'text-align:center;padding:2em"><p id="start-text" role="status">' + words +
        ' Reload once the network is back.</p><button id="reload" type="button" ' +
        'onclick="location.reload()">Reload</button></body></html>',
        {status: 503, headers: {'Content-Type': 'text/html; charset=utf-8'}});
  });
}

// The page's files come from this build's cache when they are whole; anything else from the
// network.
self.addEventListener('fetch', function(event) {
  if (event.request.method != 'GET') {
    return;
  }
  var name = checkedName(event.request);
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function(kept) {
      if (!kept || !name) {
        return kept;
      }
      return soundCopy(cache, name, kept);
    }).then(function(kept) {
      if (kept) {
        return kept;
      }
      return name ? fetchChecked(cache, name, event.request) : fetch(event.request);
    });
  }));
});
