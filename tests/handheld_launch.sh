#!/bin/bash
# The port's launch script under bash against a stand-in PortMaster of this test's own. Called
# by ctest (tests/handheld.cmake):
#   handheld_launch.sh probe CROSSINGS_SH WORK_DIR
#       for each architecture (aarch64, armhf), a probe in place of the program records its
#       working directory, library path, controller mapping and 32-bit flag;
#   handheld_launch.sh device CROSSINGS_SH WORK_DIR GAME_DIR DEVICE_DIR
#       the real aarch64 program of GAME_DIR (the port's crossings/) under qemu-aarch64 on the
#       root of scripts/arm-sysroot arm64 device DEVICE_DIR, with SDL's dummy drivers: it must
#       open the menu's picture, and quit with status 0 when asked to (SIGTERM, which SDL hands
#       the game as a quit);
#   handheld_launch.sh mesa CROSSINGS_SH WORK_DIR GAME_DIR FIRMWARE_DIR
#       the same on the Debian 12 root of scripts/arm-sysroot arm64 firmware FIRMWARE_DIR (the
#       GL stack of a newer firmware), drawing on an X server of its own (Xvfb) through Mesa's
#       software driver: the menu's picture must show on the X screen, Mesa's driver must start,
#       and no library that Mesa's libraries need may be loaded from the port's folder.
# Either way the stand-in's functions record that they were called, and in which order.
set -euo pipefail
mode=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
failures=0

# wait_for_line PATTERN FILE: until FILE has a line that matches, for 10 s at most.
wait_for_line() {
    local tries=0
    while ! grep -q "$1" "$2" 2>/dev/null && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
}

# make_standin ARCH HOME: a device of ARCH in HOME: PortMaster in HOME/data/PortMaster, the
# ports folder in HOME/roms/ports with the launch script and an empty game folder.
make_standin() {
    local arch=$1 home=$2
    local control="$home/data/PortMaster" game="$home/roms/ports/crossings"
    mkdir -p "$control" "$game"
    cp "$script" "$home/roms/ports/Crossings.sh"
    # control.txt as PortMaster's sets it, with functions that record their calls.
    cat >"$control/control.txt" <<EOF
directory="${home#/}/roms"
ESUDO=""
GPTOKEYB="$control/gptokeyb"
DEVICE_ARCH="$arch"
CFW_NAME="StandIn"
sdl_controllerconfig="$MAPPING"
get_controls() { echo "get_controls" >>"$home/calls.txt"; }
pm_platform_helper() { echo "pm_platform_helper \$*" >>"$home/calls.txt"; }
pm_finish() { echo "pm_finish" >>"$home/calls.txt"; }
EOF
    echo 'echo "mod_StandIn" >>"'"$home"'/calls.txt"' >"$control/mod_StandIn.txt"
    cat >"$control/gptokeyb" <<EOF
#!/bin/sh
echo "gptokeyb \$*" >>"$home/calls.txt"
EOF
    chmod +x "$control/gptokeyb"
}
MAPPING="00000000000000000000000000000000,Stand-in pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,"

# check_calls ARCH HOME: what the stand-in recorded, in order; adds to problems.
check_calls() {
    local arch=$1 home=$2 calls
    local game="$home/roms/ports/crossings"
    # gptokeyb runs in the background: its line may come after the script has ended.
    wait_for_line '^gptokeyb ' "$home/calls.txt"
    calls=$(grep -v '^gptokeyb ' "$home/calls.txt" | tr '\n' ';')
    [ "$calls" = "mod_StandIn;get_controls;pm_platform_helper $game/crossings.$arch;program;pm_finish;" ] ||
        problems+=("the calls were: $calls")
    grep -qx "gptokeyb crossings.$arch" "$home/calls.txt" ||
        problems+=("gptokeyb was not started for crossings.$arch")
}

# report NAME: prints the problems found, or that there were none.
report() {
    if [ ${#problems[@]} -gt 0 ]; then
        local problem
        for problem in "${problems[@]}"; do
            echo "handheld_launch ($1): $problem" >&2
        done
        failures=$((failures + 1))
    else
        echo "handheld_launch ($1): the script ran the program as PortMaster's ports do"
    fi
}

# probe_case ARCH PORT_32BIT: the launch script on a device of ARCH, with a probe as the program.
probe_case() {
    local arch=$1 want_32bit=$2
    local home="$work/$arch"
    local game="$home/roms/ports/crossings"
    make_standin "$arch" "$home"
    mkdir -p "$game/libs.$arch"
    cat >"$game/crossings.$arch" <<EOF
#!/bin/sh
echo "program" >>"$home/calls.txt"
{
    echo "cwd=\$(pwd)"
    echo "LD_LIBRARY_PATH=\$LD_LIBRARY_PATH"
    echo "SDL_GAMECONTROLLERCONFIG=\$SDL_GAMECONTROLLERCONFIG"
    echo "PORT_32BIT=\${PORT_32BIT:-}"
} >"$home/probe.txt"
echo "the probe ran"
EOF
    chmod +x "$game/crossings.$arch"

    local status=0
    (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" \
        bash "$home/roms/ports/Crossings.sh" </dev/null >"$home/stdout.txt" 2>&1) || status=$?
    problems=()
    [ "$status" -eq 0 ] || problems+=("the script ended with status $status")
    local want_probe="cwd=$game
LD_LIBRARY_PATH=$game/libs.$arch
SDL_GAMECONTROLLERCONFIG=$MAPPING
PORT_32BIT=$want_32bit"
    [ "$(cat "$home/probe.txt" 2>/dev/null)" = "$want_probe" ] ||
        problems+=("the probe saw: $(tr '\n' ';' <"$home/probe.txt" 2>/dev/null)")
    check_calls "$arch" "$home"
    # The script's tee into log.txt may end after the script.
    wait_for_line 'the probe ran' "$game/log.txt"
    grep -q "the probe ran" "$game/log.txt" 2>/dev/null ||
        problems+=("log.txt lacks the program's output")
    report "$arch"
}

# mesa_needs ROOT: the names of the libraries that Mesa's GL, EGL and GBM libraries and its
# software driver need on ROOT, directly or through each other.
mesa_needs() {
    local root=$1 lib="$1/usr/lib/aarch64-linux-gnu"
    local todo=() seen=" " name file folder
    for file in "$lib/dri/swrast_dri.so" "$lib/libGLX_mesa.so.0" "$lib/libEGL_mesa.so.0" \
        "$lib/libgbm.so.1" "$lib/libglapi.so.0"; do
        [ -e "$file" ] && mapfile -t -O ${#todo[@]} todo < <(readelf -d "$file" |
            sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    done
    while [ ${#todo[@]} -gt 0 ]; do
        name=${todo[0]}
        todo=("${todo[@]:1}")
        case "$seen" in *" $name "*) continue ;; esac
        seen+="$name "
        echo "$name"
        for folder in "$lib" "$root/lib/aarch64-linux-gnu"; do
            if [ -e "$folder/$name" ]; then
                mapfile -t -O ${#todo[@]} todo < <(readelf -d "$folder/$name" |
                    sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
                break
            fi
        done
    done
}

# device_case GAME_DIR DEVICE_DIR [x11]: the real aarch64 program, to the menu and out; with
# x11, on an X server of its own through Mesa, whose libraries the port must leave alone.
device_case() {
    local port_game=$1 device=$2 video=${3:-dummy}
    local home="$work/aarch64"
    local game="$home/roms/ports/crossings"
    make_standin aarch64 "$home"
    cp -r "$port_game/data" "$port_game/libs.aarch64" "$game/"
    cp "$port_game/crossings.aarch64" "$game/crossings.aarch64.elf"
    # In place of the kernel's handler for ARM programs, which this machine may not have: qemu
    # on the device's root, with the library path the launch script set ahead of the root's own
    # folders (as a device's loader cache comes after it), its system calls logged.
    # The loader says which file each library came from (LD_DEBUG, for the program alone).
    local debug=""
    [ "$video" = dummy ] || debug="-E LD_DEBUG=libs -E LD_DEBUG_OUTPUT=$home/loader"
    cat >"$game/crossings.aarch64" <<EOF
#!/bin/sh
echo "program" >>"$home/calls.txt"
CROSSINGS_LIBRARY_PATH="\$LD_LIBRARY_PATH" "$device/qemu" -strace -D "$home/strace.txt" $debug \
    ./crossings.aarch64.elf &
echo \$! >"$home/program.pid"
wait \$!
status=\$?
echo \$status >"$home/program.status"
exit \$status
EOF
    chmod +x "$game/crossings.aarch64"

    local display=() xvfb=""
    if [ "$video" = x11 ]; then
        # An X server on a display it picks itself, for this test alone, the game's size (the
        # window fills it). SDL 2 draws through EGL there, as on the handhelds' KMS/DRM.
        Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp 3>"$home/display" >"$home/xvfb.txt" 2>&1 &
        xvfb=$!
        wait_for_line '^[0-9]' "$home/display"
        display=(DISPLAY=":$(cat "$home/display")" SDL_VIDEODRIVER=x11 SDL_VIDEO_X11_FORCE_EGL=1)
    else
        display=(SDL_VIDEODRIVER=dummy)
    fi
    (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" \
        "${display[@]}" SDL_AUDIODRIVER=dummy \
        bash "$home/roms/ports/Crossings.sh" </dev/null >"$home/stdout.txt" 2>&1) &
    local launcher=$!
    problems=()
    # The menu is up once its picture has been opened (a file descriptor, not an error) and, on
    # X, once the screen shows it.
    local menu='openat(AT_FDCWD,"data/images/menu.png",O_RDONLY) = [0-9]'
    local tries=0
    menu_shows() {
        grep -q "$menu" "$home/strace.txt" 2>/dev/null || return 1
        [ "$video" = x11 ] || return 0
        import -display "${display[0]#DISPLAY=}" -window root "$home/screen.png" 2>/dev/null ||
            return 1
        local changed
        changed=$(compare -metric AE -fuzz 10% "$home/screen.png" "$game/data/images/menu.png" \
            null: 2>&1) || true
        [ "${changed%% *}" -lt 800 ] 2>/dev/null
    }
    while ! menu_shows && [ ! -f "$home/program.status" ] && [ $tries -lt 3000 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if menu_shows && [ ! -f "$home/program.status" ]; then
        kill -TERM "$(cat "$home/program.pid")"
    else
        problems+=("the program did not reach the menu: $(tail -3 "$home/stdout.txt" | tr '\n' ';')")
        [ -f "$home/program.status" ] || kill -KILL "$(cat "$home/program.pid")" 2>/dev/null || true
    fi
    local status=0
    wait "$launcher" || status=$?
    [ "$status" -eq 0 ] || problems+=("the script ended with status $status")
    [ "$(cat "$home/program.status" 2>/dev/null)" = 0 ] ||
        problems+=("the program ended with status $(cat "$home/program.status" 2>/dev/null)")
    check_calls aarch64 "$home"
    if [ "$video" = x11 ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        # Mesa's software driver started, and took none of the libraries it needs from the port.
        local loaded
        loaded=$(sed -n 's/.*calling init: //p' "$home"/loader.* 2>/dev/null)
        grep -q '/dri/[a-z_]*swrast_dri\.so$' <<<"$loaded" ||
            problems+=("Mesa's software driver did not start: $(grep -h -i -m3 'dri\|GLIBCXX' \
                "$home/stdout.txt" | tr '\n' ';')")
        local name
        for name in $(mesa_needs "$device/root"); do
            ! grep -q "^$game/libs\.aarch64/$name\$" <<<"$loaded" ||
                problems+=("the port's $name came before the firmware's, which Mesa needs")
        done
        report "aarch64 on a Debian 12 root with Mesa"
    else
        report "aarch64 on the device's root"
    fi
}

case "$mode" in
probe)
    probe_case aarch64 ""
    probe_case armhf Y
    ;;
device)
    device_case "$4" "$5"
    ;;
mesa)
    device_case "$4" "$5" x11
    ;;
*)
    echo "usage: $0 probe|device|mesa CROSSINGS_SH WORK_DIR [GAME_DIR DEVICE_DIR]" >&2
    exit 2
    ;;
esac
exit $((failures > 0))
