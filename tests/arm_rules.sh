#!/bin/sh
# Cross-compiles the game rules and their unit tests for the console's ARM core and runs them
# under qemu-arm. Called by ctest (tests/arm.cmake):
#   arm_rules.sh CMAKE SOURCE_DIR BUILD_DIR RULES_SOURCES RULES_INCLUDES
# (the last two: comma-separated absolute paths).
# Exits 77 (skipped) when the cross compiler or qemu-arm is missing. CROSSINGS_BUILD_JOBS, when
# set, is how many files are compiled at once (by default as many as there are cores).
set -eu
cmake=$1
src=$2
build=$3
rules_sources=$4
rules_includes=$5

for tool in arm-linux-gnueabi-gcc arm-linux-gnueabi-g++ qemu-arm; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "arm_rules: $tool not found; install scripts/packages.sh's ARM_PACKAGES" >&2
        exit 77
    fi
done

"$cmake" -S "$src/tests/arm" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/armel.cmake" -DCROSSINGS_ARMEL_STATIC=ON \
    -DCROSSINGS_SOURCE_DIR="$src" \
    -DCROSSINGS_RULES_SOURCES="$rules_sources" -DCROSSINGS_RULES_INCLUDES="$rules_includes" \
    >/dev/null
"$cmake" --build "$build" --parallel "${CROSSINGS_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian's ARM C library is built for ARMv5TE, so the closest core qemu offers that runs it is
# the ARM926; the game's own code is compiled for the console's ARMv4T (cmake/armel.cmake).
exec qemu-arm -cpu arm926 "$build/arm_rules_tests"
