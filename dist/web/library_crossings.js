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

  // Sleeps ms milliseconds while the browser runs the page. The timer's end comes back through
  // a message, so that a chain of short sleeps is never held to the 4 ms that browsers make of
  // timers set from timers.
  web_sleep: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      setTimeout(function() {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() {
          wakeUp();
        };
        channel.port2.postMessage(0);
      }, ms);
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

  SDL_Flip: function(surf) {
    // The screen's surface draws straight onto the page's canvas; a flip only marks a frame.
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
    return 0;
  },
});
