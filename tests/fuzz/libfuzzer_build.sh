#!/bin/sh
# The data files' fuzz targets built with clang and libFuzzer by scripts/fuzz into BUILD_DIR, and
# each run once over its seeds and kept regressions. Skipped (77) without clang's libFuzzer.
#   libfuzzer_build.sh SOURCE_DIR BUILD_DIR
set -eu
root=$1
if ! command -v clang++ >/dev/null 2>&1 ||
    ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "skipped: clang's libFuzzer is not installed; install scripts/packages.sh's FUZZ_PACKAGES"
    exit 77
fi
CROSSINGS_FUZZ_BUILD=$2 exec bash "$root/scripts/fuzz" 0
