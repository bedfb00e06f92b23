#!/bin/sh
# The handheld port, built and checked. Called by ctest (tests/handheld.cmake):
#   handheld.sh build SOURCE_DIR OUT          scripts/handheld --tests into OUT, then the port
#                                             alone again in fresh build folders: both must give
#                                             the same folder and zip, byte for byte
#   handheld.sh unit SOURCE_DIR OUT ARCH      the window-less tests of the ARCH build under qemu
#   handheld.sh compare SOURCE_DIR OUT ARCH X86_PROGRAM X86_DIR
#                                             the scripted session of the ARCH and x86 builds
#   handheld.sh conventions SOURCE_DIR OUT    the folder and the zip against PortMaster's rules
#   handheld.sh glibc SOURCE_DIR OUT          no ELF file in the zip needs glibc newer than 2.30
#   handheld.sh device SOURCE_DIR OUT ARCH    the launch script with the real ARCH program on a
#                                             Debian 11 root of the device's share only, played
#                                             with a virtual pad
#   handheld.sh vm-images SOURCE_DIR VM_DIR   the emulated handheld's kernel, initramfs and
#                                             firmware (tests/handheld_vm), kept in VM_DIR
#   handheld.sh vm SOURCE_DIR OUT VM_DIR SIZE the port's zip played on the emulated handheld
#                                             with a SIZE (WIDTHxHEIGHT) screen
#   handheld.sh mesa SOURCE_DIR OUT VM_DIR    the launch script with the real aarch64 program
#                                             on the firmware's Debian 12 root, through X and
#                                             Mesa's software driver
# ARCH is a Debian architecture of the port (cmake/architectures.txt): arm64, armhf or amd64.
# Exits 77 (skipped) when the cross compilers, qemu or the tools the
# build uses are missing.
set -eu
step=$1 src=$2 out=$3
shift 3

for tool in aarch64-linux-gnu-g++ arm-linux-gnueabihf-g++ x86_64-linux-gnu-g++ qemu-aarch64 \
    qemu-arm qemu-x86_64 patchelf apt-get dpkg-deb readelf /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "handheld: $tool not found; install scripts/packages.sh's HANDHELD_TEST_PACKAGES" >&2
        exit 77
    fi
done
case "$step" in
vm-images | vm | mesa)
    for tool in qemu-system-aarch64 mkfs.ext4 cpio Xvfb import compare; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "handheld: $tool not found; install qemu-system-arm, e2fsprogs, cpio, xvfb" \
                "and imagemagick" >&2
            exit 77
        fi
    done
    if ! /usr/bin/python3 -c "import PIL" 2>/dev/null; then
        echo "handheld: Python's PIL not found; install python3-pil" >&2
        exit 77
    fi
    ;;
esac
if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
    echo "handheld: GoogleTest's sources not found;" \
        "install scripts/packages.sh's HANDHELD_TEST_PACKAGES" >&2
    exit 77
fi

case "$step" in
build)
    # The first run builds the port and the tests in OUT's build folders, which a later run of
    # the tests keeps, building again only what changed. The second builds the port alone (what
    # it compares, as a player's scripts/handheld does) in build folders made afresh, with the
    # first's sysroots.
    rm -rf "$out/second"
    # Both builds bear one time, even where a commit lands while they run.
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || date +%s)}
    export SOURCE_DATE_EPOCH
    "$src/scripts/handheld" --tests "$out"
    "$src/scripts/handheld" --sysroots "$out" "$out/second" >/dev/null
    first=$(cd "$out" && find crossings crossings.zip -type f -exec sha256sum {} + | sort)
    second=$(cd "$out/second" && find crossings crossings.zip -type f -exec sha256sum {} + | sort)
    if [ "$first" != "$second" ]; then
        echo "handheld: a second build made other bytes:" >&2
        echo "$first" >"$out/first-run.txt"
        echo "$second" | diff "$out/first-run.txt" - >&2 || true
        exit 1
    fi
    rm -rf "$out/second"
    echo "handheld: two builds agree on $(echo "$first" | wc -l) files"
    ;;
unit)
    cd "$out/build-$1"
    exec ctest --output-on-failure --parallel 2
    ;;
compare)
    exec sh "$src/tests/arm_compare.sh" "$2" "$3" "$out/build-$1" "$out/sysroot-$1/qemu" \
        "$out/compare-$1" "$1"
    ;;
conventions | glibc)
    exec /usr/bin/python3 "$src/tests/handheld_port.py" "$step" "$out"
    ;;
device)
    port_arch=$(awk -v arch="$1" '$1 == arch { print $2 }' "$src/cmake/architectures.txt")
    "$src/scripts/arm-sysroot" "$1" device "$out/device-$1"
    exec bash "$src/tests/handheld_launch.sh" device "$out/crossings/Crossings.sh" \
        "$out/launch-device-$1" "$out/crossings/crossings" "$out/device-$1" "$port_arch" \
        "$out/build-$1/tests/libcrossings_pad_preload.so"
    ;;
vm-images)
    exec bash "$src/tests/handheld_vm/make_images.sh" "$src" "$out"
    ;;
vm)
    exec /usr/bin/python3 "$src/tests/handheld_vm/run.py" "$1" "$out/crossings.zip" "$out/vm-$2" "$2"
    ;;
mesa)
    exec bash "$src/tests/handheld_launch.sh" mesa "$out/crossings/Crossings.sh" \
        "$out/launch-mesa" "$out/crossings/crossings" "$1/firmware" \
        "$out/build-arm64/tests/libcrossings_pad_preload.so"
    ;;
*)
    echo "usage: $0 build|unit|compare|conventions|glibc|device|vm-images|vm|mesa SOURCE_DIR OUT ..." >&2
    exit 2
    ;;
esac
