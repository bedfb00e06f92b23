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
#       the game as a quit).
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

# device_case GAME_DIR DEVICE_DIR: the real aarch64 program, to the menu and out.
device_case() {
    local port_game=$1 device=$2
    local home="$work/aarch64"
    local game="$home/roms/ports/crossings"
    make_standin aarch64 "$home"
    cp -r "$port_game/data" "$port_game/libs.aarch64" "$game/"
    cp "$port_game/crossings.aarch64" "$game/crossings.aarch64.elf"
    # In place of the kernel's handler for ARM programs, which this machine may not have: qemu
    # on the device's root, with the library path the launch script set ahead of the root's own
    # folders (as a device's loader cache comes after it), its system calls logged.
    cat >"$game/crossings.aarch64" <<EOF
#!/bin/sh
echo "program" >>"$home/calls.txt"
CROSSINGS_LIBRARY_PATH="\$LD_LIBRARY_PATH" "$device/qemu" -strace -D "$home/strace.txt" \
    ./crossings.aarch64.elf &
echo \$! >"$home/program.pid"
wait \$!
status=\$?
echo \$status >"$home/program.status"
exit \$status
EOF
    chmod +x "$game/crossings.aarch64"

    (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        bash "$home/roms/ports/Crossings.sh" </dev/null >"$home/stdout.txt" 2>&1) &
    local launcher=$!
    problems=()
    # The menu is up once its picture has been opened (a file descriptor, not an error).
    local menu='openat(AT_FDCWD,"data/images/menu.png",O_RDONLY) = [0-9]'
    local tries=0
    while ! grep -q "$menu" "$home/strace.txt" 2>/dev/null && [ ! -f "$home/program.status" ] &&
        [ $tries -lt 3000 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if grep -q "$menu" "$home/strace.txt" 2>/dev/null && [ ! -f "$home/program.status" ]; then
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
    report "aarch64 on the device's root"
}

case "$mode" in
probe)
    probe_case aarch64 ""
    probe_case armhf Y
    ;;
device)
    device_case "$4" "$5"
    ;;
*)
    echo "usage: $0 probe|device CROSSINGS_SH WORK_DIR [GAME_DIR DEVICE_DIR]" >&2
    exit 2
    ;;
esac
exit $((failures > 0))
