#!/bin/sh
# The whole game as ARM code under qemu-arm, against Debian's armel SDL. Called by ctest
# (tests/arm.cmake):
#   arm_game.sh build CMAKE SOURCE_DIR BUILD_DIR    the armel sysroot (kept in BUILD_DIR) and the
#                                                   ARM build of the game and its tests
#   arm_game.sh unit CTEST BUILD_DIR                the window-less tests of the ARM build
#   arm_game.sh compare X86_PROGRAM X86_DIR BUILD_DIR
#                                                   the scripted session of both builds, which
#                                                   must print the same lines
# Exits 77 (skipped) when the cross compiler, qemu-arm or GoogleTest's sources are missing.
set -eu
step=$1
shift

for tool in arm-linux-gnueabi-gcc arm-linux-gnueabi-g++ qemu-arm apt-get dpkg; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "arm_game: $tool not found; install g++-arm-linux-gnueabi and qemu-user" >&2
        exit 77
    fi
done
if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
    echo "arm_game: GoogleTest's sources not found; install googletest" >&2
    exit 77
fi

case "$step" in
build)
    cmake=$1 src=$2 build=$3
    "$src/scripts/armel-sysroot" "$build/armel-sysroot"
    "$cmake" -S "$src" -B "$build/arm" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$src/cmake/armel.cmake" -DCROSSINGS_ARMEL_DIR="$build/armel-sysroot" \
        >/dev/null
    # As many jobs as ctest counts for the test (CROSSINGS_BUILD_JOBS); it runs others beside it.
    exec "$cmake" --build "$build/arm" --parallel "${CROSSINGS_BUILD_JOBS:-2}"
    ;;
unit)
    ctest=$1 build=$2
    cd "$build/arm"
    exec "$ctest" --output-on-failure --parallel 2
    ;;
compare)
    x86_program=$1 x86_dir=$2 build=$3
    out="$build/compare"
    mkdir -p "$out"
    (cd "$x86_dir" && "$x86_program") >"$out/x86.txt"
    (cd "$build/arm" && "$build/armel-sysroot/qemu-arm" tests/scripted_game) >"$out/arm.txt"
    for build_name in x86 arm; do
        if ! grep -q '^final score .* after 2400 frames$' "$out/$build_name.txt" ||
            [ "$(grep -c '^final score ' "$out/$build_name.txt")" -ne 2 ]; then
            echo "arm_game: the $build_name session did not play both games to their end" >&2
            tail -5 "$out/$build_name.txt" >&2
            exit 1
        fi
    done
    if ! diff -u "$out/x86.txt" "$out/arm.txt" >"$out/difference.txt"; then
        echo "arm_game: the ARM build's session differs from the x86 build's (first differences):" >&2
        head -40 "$out/difference.txt" >&2
        exit 1
    fi
    echo "arm_game: x86 and ARM agree on $(wc -l <"$out/x86.txt") lines:" \
        "$(grep -c '^frame ' "$out/x86.txt") frames, $(grep -c '^Created car' "$out/x86.txt") cars," \
        "$(grep '^final score' "$out/x86.txt" | tr '\n' ';')"
    ;;
*)
    echo "usage: $0 build|unit|compare ..." >&2
    exit 2
    ;;
esac
