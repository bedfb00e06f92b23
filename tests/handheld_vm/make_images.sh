#!/bin/bash
# The emulated handheld's kernel, initramfs and firmware root, made from Debian 12's arm64
# packages (scripts/arm-sysroot arm64 firmware) and kept in CACHE until their sources change:
#   make_images.sh SOURCE_DIR CACHE
# CACHE gets vmlinuz (Debian's kernel), initramfs.gz (busybox-static and the kernel's modules
# for virtio disks, serial ports and screens, ext4, DRM and uinput, with tests/handheld_vm/init
# and a one-mode panel's EDID for each screen size, edid.py)
# and firmware.img, an ext4 image of what a handheld's firmware holds: the C library, bash,
# udev, SDL 2, Mesa, busybox for the commands Debian's packages leave out, the built-in pad
# (pad.cpp) and a stand-in PortMaster in /opt/system/Tools/PortMaster (firmware/).
set -euo pipefail
src=$1
mkdir -p "$2"
cache="$(cd "$2" && pwd)"
here="$src/tests/handheld_vm"
"$src/scripts/arm-sysroot" arm64 firmware "$cache/firmware"
root="$cache/firmware/root"

stamp=$(cat "$cache/firmware/complete" "$0" "$here/init" "$here/pad.cpp" "$here/edid.py" "$here/firmware"/* |
    sha256sum | cut -d' ' -f1)
if [ -f "$cache/images.stamp" ] && [ "$(cat "$cache/images.stamp")" = "$stamp" ]; then
    exit 0
fi
rm -f "$cache/images.stamp"

kernel=$(cd "$root/boot" && ls vmlinuz-* | head -1)
version=${kernel#vmlinuz-}
cp "$root/boot/$kernel" "$cache/vmlinuz"

# The modules, each after those it needs (as their .modinfo sections name them).
modules="$root/lib/modules/$version"
order=()
add_module() {
    local name=$1 file dep
    case " ${order[*]} " in *" $name "*) return ;; esac
    file=$(find "$modules" -name "$name.ko" -o -name "${name//_/-}.ko" | head -1)
    if [ -z "$file" ]; then
        echo "make_images: the kernel $version has no module $name" >&2
        exit 1
    fi
    for dep in $(readelf -p .modinfo "$file" | sed -n 's/.*depends=//p' | tr ',' ' '); do
        add_module "$dep"
    done
    order+=("$name")
    cp "$file" "$initramfs/modules.d/$name.ko"
}
initramfs="$cache/initramfs.d"
rm -rf "$initramfs"
mkdir -p "$initramfs/bin" "$initramfs/modules.d"
# ext4 asks the crypto layer for crc32c when it mounts; virtio_pci brings the disks, the
# serial port and the screen, evdev the pad's /dev/input/event file.
for module in virtio_pci virtio_blk crc32c_generic ext4 virtio_console virtio_gpu evdev uinput; do
    add_module "$module"
done
printf '%s\n' "${order[@]}" >"$initramfs/modules"
# A built-in panel's EDID for each screen size the tests use (drm.edid_firmware names one).
mkdir -p "$initramfs/lib/firmware/edid"
for size in 640x480 720x720 960x544 1280x720; do
    /usr/bin/python3 "$here/edid.py" "$size" "$initramfs/lib/firmware/edid/$size.bin"
done
cp "$root/bin/busybox" "$initramfs/bin/busybox"
cp "$here/init" "$initramfs/init"
chmod 755 "$initramfs/init"
(cd "$initramfs" && find . | LC_ALL=C sort | cpio --quiet -o -H newc -R 0:0) | gzip -9 >"$cache/initramfs.gz"

# The firmware's root: the packages' files (hard links to the unpacked sysroot, which nothing
# here writes into) less the kernel's, the documentation and the translations.
rootfs="$cache/rootfs.d"
rm -rf "$rootfs"
cp -al "$root" "$rootfs"
rm -rf "$rootfs/boot" "$rootfs/lib/modules" "$rootfs/usr/share/doc" "$rootfs/usr/share/man" \
    "$rootfs/usr/share/info" "$rootfs/usr/share/locale"
mkdir -p "$rootfs/dev" "$rootfs/proc" "$rootfs/sys" "$rootfs/run" "$rootfs/tmp" "$rootfs/roms" \
    "$rootfs/root" "$rootfs/etc/handheld" "$rootfs/usr/local/bin"
chmod 1777 "$rootfs/tmp"
rm -f "$rootfs/etc/passwd" "$rootfs/etc/group"
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$rootfs/etc/passwd"
printf 'root:x:0:\ntty:x:5:\ndisk:x:6:\naudio:x:29:\nvideo:x:44:\ninput:x:105:\nrender:x:106:\n' \
    >"$rootfs/etc/group"
# busybox gives the commands a firmware has but these packages leave out (grep, sed, head...).
for applet in $(qemu-aarch64 "$root/bin/busybox" --list-full); do
    if [ ! -e "$rootfs/$applet" ] && [ ! -e "$rootfs/usr/$applet" ] &&
        [ ! -e "$rootfs/bin/${applet##*/}" ] && [ ! -e "$rootfs/usr/bin/${applet##*/}" ]; then
        mkdir -p "$rootfs/$(dirname "$applet")"
        ln -s /bin/busybox "$rootfs/$applet"
    fi
done
aarch64-linux-gnu-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -s -o "$rootfs/usr/local/bin/handheld-pad" \
    "$here/pad.cpp"
cp "$here/firmware/start" "$rootfs/etc/handheld/start"
portmaster="$rootfs/opt/system/Tools/PortMaster"
mkdir -p "$portmaster"
cp "$here/firmware/control.txt" "$here/firmware/gamecontrollerdb.txt" "$here/firmware/gptokeyb" \
    "$portmaster/"
# The loader's cache, as a firmware has it (ldconfig is a static program).
qemu-aarch64 "$root/sbin/ldconfig" -X -r "$rootfs"

size=$(($(du -sm "$rootfs" | cut -f1) * 5 / 4 + 64))
rm -f "$cache/firmware.img"
mkfs.ext4 -q -F -L firmware -d "$rootfs" "$cache/firmware.img" "${size}M"
rm -rf "$rootfs"
echo "$stamp" >"$cache/images.stamp"
echo "make_images: kernel $version, ${#order[@]} modules, a firmware of $size MB in $cache"
