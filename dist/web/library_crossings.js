// The page's side of the game's browser drivers (src/platform/platform_web.cpp and
// src/media/media_web.cpp), linked in with emcc --js-library: the gamepad, the page's state, a
// sleep that hands the page back to the browser, and a count of the frames the game shows.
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

  // Sleeps ms milliseconds of web_ticks' clock while the browser runs the page. Each timer's end
  // comes back through a message: browsers hold a timer set from a timer to 4 ms at least, and
  // the game's pacing sleeps 1 ms at a time, one sleep after the other.
  web_sleep: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var end = performance.now() + ms;
      var channel = new MessageChannel();
      function wait() {
        var left = end - performance.now();
        if (left <= 0) {
          wakeUp();
        } else {
          setTimeout(function() { channel.port2.postMessage(0); }, Math.ceil(left));
        }
      }
      channel.port1.onmessage = wait;
      wait();
    });
  },

  web_toggle_fullscreen: function() {
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.toggleFullscreen();
    }
  },

  web_show_goodbye: function() {
    if (typeof crossingsPage !== 'undefined') {
      crossingsPage.showGoodbye();
    }
  },

  web_mixer_open: function() {
    return SDL.audioContext ? 1 : 0;
  },
  web_mixer_open__deps: ['$SDL'],

  // The screen's surface draws straight onto the page's canvas; a flip only marks a frame,
  // and tells Module.onFrame where a page (or a benchmark) set it.
  SDL_Flip: function(surf) {
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
    if (Module['onFrame']) {
      Module['onFrame']();
    }
    return 0;
  },
});
