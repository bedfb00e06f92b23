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
        echo "arm_game: $tool not found; install scripts/packages.sh's ARM_PACKAGES" >&2
        exit 77
    fi
done
if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
    echo "arm_game: GoogleTest's sources not found; install scripts/packages.sh's ARM_PACKAGES" >&2
    exit 77
fi

case "$step" in
build)
    cmake=$1 src=$2 build=$3
    "$src/scripts/arm-sysroot" armel sdl "$build/armel-sysroot"
    # Ninja for a new build folder where it is installed (scripts/packages.sh, which is bash's).
    generator=$(bash -c '. "$1/scripts/packages.sh" && generator_for "$2"' sh "$src" "$build/arm")
    # shellcheck disable=SC2086 # the generator's options are two words
    "$cmake" -S "$src" -B "$build/arm" $generator -DCMAKE_BUILD_TYPE=Release \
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
    exec sh "$(dirname "$0")/arm_compare.sh" "$x86_program" "$x86_dir" "$build/arm" \
        "$build/armel-sysroot/qemu" "$build/compare" arm
    ;;
*)
    echo "usage: $0 build|unit|compare ..." >&2
    exit 2
    ;;
esac
