# The browser build's SDL 1.2 family: emscripten's own, written in JavaScript and linked in by
# emcc, with its headers under the packaged cache's sysroot. Offered as the target crossings_sdl.
add_library(crossings_sdl INTERFACE)
target_include_directories(crossings_sdl SYSTEM INTERFACE "${EMSCRIPTEN_SYSROOT}/include/SDL")
