#!/bin/bash
# Builds the web page with emscripten for the web tests, as ./scripts/web --build-only does, into
# BUILD_DIR/page (the build tree in BUILD_DIR/cmake), and checks that the music, encoded again,
# is the same bytes. Called by ctest (tests/web.cmake):
#   web_build.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) when emscripten or the music and font tools are missing.
set -eu
src=$1
build=$2
for tool in emcc emcmake openmpt123 oggenc; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "web_build: $tool not found; install scripts/packages.sh's WEB_BUILD_PACKAGES" >&2
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import fontTools.subset, brotli' 2>/dev/null; then
    echo "web_build: fontTools or brotli not found; install packages.sh's WEB_BUILD_PACKAGES" >&2
    exit 77
fi
. "$src/scripts/packages.sh"
# A page left from an earlier run must not stand in for one that failed to build.
rm -rf "$build/page"
build_web_page "$src" "$build/cmake" "$build/page"
# The music encoded once more from the module, as another build would: the same bytes, which the
# page and its worker keep digests of.
music="$build/cmake/web-music/current.ogg"
cp "$music" "$build/music-first.ogg"
rm "$music"
cmake --build "$build/cmake" --target crossings_web_data >/dev/null
if ! cmp "$music" "$build/music-first.ogg"; then
    echo "web_build: the music, encoded again, came out as other bytes" >&2
    exit 1
fi
rm "$build/music-first.ogg"
ls -l "$build/page"
