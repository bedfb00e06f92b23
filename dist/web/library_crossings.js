// The page's side of the game's browser drivers (src/platform/platform_web.cpp and
// src/media/media_web.cpp), linked in with emcc --js-library: the gamepad, the page's state and
// its own presses, a bound on the browser SDL's queue, the sleeps that hand the page back to the
// browser (to a frame's millisecond, or until input comes), the question before a finger quits,
// music that comes after the game has started, the screen canvas's context, and a count of the
// frames the game shows.
mergeInto(LibraryManager.library, {
  // The pressed buttons (1 << index) of the first gamepad in the browser's standard layout;
  // 0 without one.
  web_pad_pressed: function() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; i++) {
      var pad = pads[i];
      if (!pad || !pad.connected || pad.mapping !== 'standard') {
        continue;
      }
      var pressed = 0;
      for (var b = 0; b < pad.buttons.length && b < 17; b++) {
        if (pad.buttons[b].pressed) {
          pressed |= 1 << b;
        }
      }
      return pressed;
    }
    return 0;
  },

  web_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  // Milliseconds of the page's monotonic clock since the program's first look at it.
  web_ticks: function() {
    if (Module['ticksOrigin'] === undefined) {
      Module['ticksOrigin'] = performance.now();
    }
    return Math.floor(performance.now() - Module['ticksOrigin']);
  },

  // The one sleep under way: its end on the page's clock, the game's wake-up, its kind, its
  // timer, and the channel whose messages bring each timer's end back. One channel serves every
  // sleep, so that the page keeps no more listeners the longer it runs.
  $crossingsSleep: {
    channel: null,
    end: 0,
    wakeUp: null,
    kind: 0,
    timer: 0,
    listening: false,
    // Wakes the game once the sleep's end has come; until then, sets a timer for the rest. A
    // frame's timer is set for the whole milliseconds left, and its last fraction of one passes
    // by messages, so that the frame ends on its millisecond and not up to one later.
    check: function() {
      clearTimeout(crossingsSleep.timer);
      crossingsSleep.timer = 0;
      if (!crossingsSleep.wakeUp) {
        return;
      }
      var left = crossingsSleep.end - performance.now();
      if (left <= 0) {
        var wakeUp = crossingsSleep.wakeUp;
        crossingsSleep.wakeUp = null;
        wakeUp();
      } else if (crossingsSleep.kind == 1 /* SLEEP_FRAME */ && left < 1) {
        crossingsSleep.post();
      } else {
        crossingsSleep.timer = setTimeout(crossingsSleep.post,
            crossingsSleep.kind == 1 ? Math.floor(left) : Math.ceil(left));
      }
    },
    padOnPage: function() {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < pads.length; i++) {
        if (pads[i] && pads[i].connected) {
          return true;
        }
      }
      return false;
    },
    post: function() {
      crossingsSleep.channel.port2.postMessage(0);
    },
    // A key, a click, a press of the page's or a gamepad plugged in ends a wait for input, by a
    // message, so that the browser's SDL has queued the event when the game looks.
    inputCame: function() {
      if (crossingsSleep.wakeUp && crossingsSleep.kind == 2 /* SLEEP_INPUT */) {
        crossingsSleep.end = 0;
        crossingsSleep.post();
      }
    },
    listen: function() {
      crossingsSleep.listening = true;
      crossingsSleep.channel = new MessageChannel();
      crossingsSleep.channel.port1.onmessage = crossingsSleep.check;
      ['keydown', 'keyup', 'mousedown', 'mouseup', 'gamepadconnected'].forEach(function(type) {
        window.addEventListener(type, crossingsSleep.inputCame, true);
      });
      Module['wakeForInput'] = crossingsSleep.inputCame;
    },
  },

  // Sleeps while the browser runs the page: a plain sleep (kind 0) ms milliseconds; a frame's
  // (1) until web_ticks' clock has moved on ms from what it reads now; a wait for input (2)
  // ms milliseconds with a gamepad on the page, whose buttons make no events, and otherwise
  // until input comes, at most limitMs. Each timer's end comes back through a message: browsers
  // hold a timer set from a timer to 4 ms at least.
  web_sleep__deps: ['$crossingsSleep', 'web_ticks', '$SDL'],
  web_sleep: function(ms, kind, limitMs) {
    Asyncify.handleSleep(function(wakeUp) {
      if (!crossingsSleep.listening) {
        crossingsSleep.listen();
      }
      var now = performance.now();
      if (kind == 1) {
        crossingsSleep.end = Module['ticksOrigin'] + _web_ticks() + ms;
      } else if (kind == 2 && !crossingsSleep.padOnPage() && SDL.events.length == 0 &&
                 !(Module['pagePresses'] && Module['pagePresses'].length)) {
        crossingsSleep.end = now + limitMs;
      } else {
        crossingsSleep.end = now + ms;
      }
      crossingsSleep.kind = kind;
      crossingsSleep.wakeUp = wakeUp;
      crossingsSleep.check();
    });
  },

  // The oldest press that the page's controls or a finger on the picture made (see shell.html):
  // 1 with the pad button in *x, 2 with the screen pixel in *x and *y, 0 without one.
  web_take_press: function(x, y) {
    var presses = Module['pagePresses'];
    if (!presses || presses.length == 0) {
      return 0;
    }
    var press = presses.shift();
    HEAP32[x >> 2] = press.x;
    HEAP32[y >> 2] = press.y;
    return press.kind;
  },

  web_forget_presses: function(touchesOnly) {
    var presses = Module['pagePresses'];
    if (presses) {
      Module['pagePresses'] = touchesOnly ? presses.filter(function(press) {
        return press.kind != 2;
      }) : [];
    }
  },

  // Drops the browser SDL's waiting events beyond the first limit, the newest first, as SDL 1.2
  // drops what no longer fits its queue.
  web_limit_events: function(limit) {
    if (SDL.events.length > limit) {
      SDL.events.length = limit;
    }
  },
  web_limit_events__deps: ['$SDL'],

  web_show_pausable: function(pausable) {
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.setPausable(pausable != 0);
    }
  },

  web_ask_quit: function() {
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.askToQuit();
    }
  },

  web_toggle_fullscreen: function() {
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.toggleFullscreen();
    }
  },

  // The screen's context, made before the browser's SDL asks for one (it then gets this one): a
  // desynchronized canvas hands each new picture straight to the browser's compositor, without
  // a commit of the whole page on the main thread for every frame. Browsers that do not know the
  // setting ignore it; the pixels are the same either way.
  web_prepare_canvas: function() {
    Module['canvas'].getContext('2d', {desynchronized: true});
  },

  web_show_goodbye: function() {
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.showGoodbye();
    }
  },

  // A game that starts before the page has fetched its music (see shell.html): an audio element
  // for the browser's mixer with no file yet, which the game plays, pauses and halts as any
  // other; it plays once the file comes, if the game still has it playing. 0 when the page
  // fetches no such file.
  web_music_later__deps: ['$SDL', '$crossingsMusic'],
  web_music_later: function(path) {
    if (typeof crossingsPage === 'undefined' || !crossingsPage.musicComing(UTF8ToString(path))) {
      return 0;
    }
    var audio = new Audio();
    SDL.audios.push({source: UTF8ToString(path), audio: audio, webAudio: undefined});
    crossingsMusic.waiting.push(audio);
    Module['musicArrived'] = crossingsMusic.arrived;
    return SDL.audios.length - 1;
  },

  // The audio elements waiting for the music, and what the page calls with its address.
  $crossingsMusic: {
    waiting: [],
    arrived: function(url) {
      var waiting = crossingsMusic.waiting;
      crossingsMusic.waiting = [];
      waiting.forEach(function(audio) {
        audio.src = url;
      });
    },
  },

  web_mixer_open: function() {
    return SDL.audioContext ? 1 : 0;
  },
  web_mixer_open__deps: ['$SDL'],

  // The screen's surface draws straight onto the page's canvas; a flip only marks a frame,
  // and tells Module.onFrame where a page (or a benchmark) set it.
  SDL_Flip: function(surf) {
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.frameShown();
    }
    if (Module['onFrame']) {
      Module['onFrame']();
    }
    return 0;
  },
});
