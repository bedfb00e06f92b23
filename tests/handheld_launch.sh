#!/bin/bash
# The port's launch script under bash against a stand-in PortMaster of this test's own. Called
# by ctest (tests/handheld.cmake):
#   handheld_launch.sh probe CROSSINGS_SH WORK_DIR
#       a probe in place of the program records its working directory, library path, controller
#       mapping and 32-bit flag: on devices of each architecture, with DEVICE_ARCH unset (taken
#       from uname -m), with a read-only port folder (the log goes to PortMaster's logs folder,
#       or, with that read-only too, to the terminal), and with the program missing (the log
#       names the file looked for);
#   handheld_launch.sh device CROSSINGS_SH WORK_DIR GAME_DIR DEVICE_DIR ARCH PAD
#       the real ARCH program of GAME_DIR (the port's crossings/) under qemu on the root of
#       scripts/arm-sysroot DEBIAN_ARCH device DEVICE_DIR, with SDL's dummy drivers, the loader
#       saying what it loads (LD_DEBUG=libs), and a pad: PAD (tests/pad_preload.cpp built for
#       ARCH) plugs a virtual SDL 2 pad into the game's process, which control.txt's mapping
#       describes. At the menu B starts a game, Select ends it and Select quits at the menu
#       again: the program and the script must end with status 0, the program having loaded
#       every library the port ships and no other of the port's, and reached no call of the
#       stand-in;
#   handheld_launch.sh mesa CROSSINGS_SH WORK_DIR GAME_DIR FIRMWARE_DIR PAD
#       the same for aarch64 on the Debian 12 root of scripts/arm-sysroot arm64 firmware
#       FIRMWARE_DIR (the GL stack of a newer firmware), drawing through EGL on an X server of
#       its own (Xvfb) with Mesa's software driver: the menu's picture must show on the X screen,
#       the program must quit with status 0 when asked to (SIGTERM), Mesa's driver must start,
#       and no library that Mesa's libraries need may be loaded from the port's folder.
# Either way the stand-in's functions record that they were called, and in which order. As root,
# the cases with read-only folders run as nobody, for whom the folders' modes hold.
set -euo pipefail
mode=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
failures=0

# The limit of a wait for a line that follows at once, by the clock: a wait that is answered
# returns then, so it costs nothing on a quiet machine and holds on a busy one.
LINE_WAIT_S=30
# The limit of a wait for the game under qemu, which is slow.
GAME_WAIT_S=300

# poll LIMIT_S COMMAND...: until COMMAND succeeds, for LIMIT_S seconds by the clock at most;
# whether it did. What it waits for is a file the game, the launcher or qemu writes, or the X
# screen, none of which can be waited on: it looks again every tenth of a second.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# has_line PATTERN FILE: whether FILE has a line that matches.
has_line() {
    grep -q "$1" "$2" 2>/dev/null
}

# wait_for_line PATTERN FILE: until FILE has a line that matches, for LINE_WAIT_S at most.
wait_for_line() {
    poll "$LINE_WAIT_S" has_line "$1" "$2" || true
}

# one_line FILE: FILE's lines joined by semicolons; nothing when it is missing.
one_line() {
    if [ -f "$1" ]; then tr '\n' ';' <"$1"; fi
}

# make_standin ARCH HOME: a device of ARCH in HOME: PortMaster in HOME/data/PortMaster, the
# ports folder in HOME/roms/ports with the launch script and an empty game folder. With ARCH
# empty, control.txt sets no DEVICE_ARCH.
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
${arch:+DEVICE_ARCH="$arch"}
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

# check_calls ARCH HOME [missing]: what the stand-in recorded, in order: the program's run, or
# with missing, none; adds to problems.
check_calls() {
    local arch=$1 home=$2 calls
    local game="$home/roms/ports/crossings"
    local want="mod_StandIn;get_controls;pm_platform_helper $game/crossings.$arch;program;pm_finish;"
    if [ "${3:-}" = missing ]; then
        want="mod_StandIn;get_controls;pm_finish;"
    else
        # gptokeyb runs in the background: its line may come after the script has ended.
        wait_for_line '^gptokeyb ' "$home/calls.txt"
        grep -qx "gptokeyb crossings.$arch" "$home/calls.txt" ||
            problems+=("gptokeyb was not started for crossings.$arch alone (no key mapping)")
    fi
    calls=$(grep -v '^gptokeyb ' "$home/calls.txt" | tr '\n' ';')
    [ "$calls" = "$want" ] || problems+=("the calls were: $calls")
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
        echo "handheld_launch ($1): the script ran as PortMaster's ports do"
    fi
}

# probe_case NAME CONTROL_ARCH UNAME ARCH FOLDERS LOG: the launch script on a device whose
# control.txt names CONTROL_ARCH (none for -) and whose uname -m says UNAME, with a probe as the
# program for ARCH. FOLDERS: writable; port-read-only (the game folder); all-read-only
# (PortMaster's folder too); missing (no program for ARCH). LOG: where the program's output or
# the script's word must be: game (log.txt), portmaster (its logs folder), terminal.
probe_case() {
    local name=$1 control_arch=$2 machine=$3 arch=$4 folders=$5 log=$6
    local home="$work/$name"
    local game="$home/roms/ports/crossings"
    [ "$control_arch" != - ] || control_arch=""
    make_standin "$control_arch" "$home"
    mkdir -p "$game/libs.$arch" "$home/bin"
    # uname as the device's userland answers it.
    printf '#!/bin/sh\n[ "$1" = -m ] && echo %s\n' "$machine" >"$home/bin/uname"
    chmod +x "$home/bin/uname"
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
    [ "$folders" != missing ] || rm "$game/crossings.$arch"
    local user=()
    case "$folders" in
    port-read-only | all-read-only)
        touch "$home/calls.txt" "$home/probe.txt"
        chmod -R a+rX "$home"
        chmod a+w "$home" "$home/calls.txt" "$home/probe.txt" "$home/data/PortMaster"
        chmod a-w "$game"
        [ "$folders" = port-read-only ] || chmod a-w "$home/data/PortMaster"
        [ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        ;;
    esac

    local status=0
    (cd "$home" && ${user[@]+"${user[@]}"} env -i PATH="$home/bin:$PATH" HOME="$home" \
        XDG_DATA_HOME="$home/data" bash "$home/roms/ports/Crossings.sh" </dev/null \
        >"$home/stdout.txt" 2>&1) || status=$?
    problems=()
    local output="$game/log.txt"
    case "$log" in
    portmaster) output="$home/data/PortMaster/logs/crossings.txt" ;;
    terminal) output="$home/stdout.txt" ;;
    esac
    if [ "$folders" = missing ]; then
        [ "$status" -ne 0 ] || problems+=("the script ended with status 0 without a program")
        wait_for_line "crossings.$arch is missing" "$output"
        grep -q "$game/crossings.$arch is missing" "$output" 2>/dev/null ||
            problems+=("$log's log does not name $game/crossings.$arch")
        check_calls "$arch" "$home" missing
    else
        [ "$status" -eq 0 ] || problems+=("the script ended with status $status")
        local want_probe="cwd=$game
LD_LIBRARY_PATH=$game/libs.$arch
SDL_GAMECONTROLLERCONFIG=$MAPPING
PORT_32BIT="
        [ "$(cat "$home/probe.txt" 2>/dev/null)" = "$want_probe" ] ||
            problems+=("the probe saw: $(one_line "$home/probe.txt")")
        check_calls "$arch" "$home"
        # The script's tee into the log may end after the script.
        wait_for_line 'the probe ran' "$output"
        grep -q "the probe ran" "$output" 2>/dev/null ||
            problems+=("the $log's log lacks the program's output")
    fi
    if grep -q "Permission denied\|Read-only" "$home/stdout.txt"; then
        problems+=("the script complained: $(grep -m1 "Permission denied\|Read-only" "$home/stdout.txt")")
    fi
    report "$name"
}

# The GUID that SDL 2 gives a virtual joystick of no kind (all zero but 'v' in byte 14), and the
# mapping of the pad's buttons, an Xbox pad's as Linux numbers them, and its hat.
PAD_MAPPING="00000000000000000000000000007600,Test Pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,"\
"rightshoulder:b5,back:b6,start:b7,guide:b8,leftstick:b9,rightstick:b10,dpup:h0.1,dpright:h0.2,"\
"dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,"\
"platform:Linux,"
PAD_B=1
PAD_BACK=6

# wait_for_count PATTERN FILE COUNT: until FILE has COUNT lines that match, for GAME_WAIT_S at
# most or until the program has ended.
wait_for_count() {
    poll "$GAME_WAIT_S" count_or_ended "$@" || true
    [ "$(count_lines "$1" "$2")" -ge "$3" ]
}

# count_or_ended PATTERN FILE COUNT: whether FILE has COUNT lines that match or the program
# has ended.
count_or_ended() {
    [ "$(count_lines "$1" "$2")" -ge "$3" ] || [ -f "$home/program.status" ]
}

# count_lines PATTERN FILE: how many lines of FILE match; 0 when there is no FILE.
count_lines() {
    local found
    found=$(grep -c "$1" "$2" 2>/dev/null) || true
    echo "${found:-0}"
}

# press BUTTON WHAT PATTERN FILE COUNT: holds the pad's BUTTON until FILE has COUNT lines that
# match PATTERN, then lets go; adds to problems when it does not come.
press() {
    echo "button 0 $1 1" >&3
    wait_for_count "$3" "$4" "$5" || problems+=("$2: nothing came")
    echo "button 0 $1 0" >&3
}

# mesa_needs ROOT: the names of the libraries that Mesa's GL, EGL and GBM libraries and its
# software drivers need on ROOT (aarch64), directly or through each other.
mesa_needs() {
    local root=$1 lib="$1/usr/lib/aarch64-linux-gnu"
    local todo=() seen=" " name file folder
    for file in "$lib/dri/swrast_dri.so" "$lib/dri/kms_swrast_dri.so" "$lib/libGLX_mesa.so.0" \
        "$lib/libEGL_mesa.so.0" "$lib/libgbm.so.1" "$lib/libglapi.so.0"; do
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

# menu_on_x DISPLAY MENU_PNG SHOT: whether the X screen shows the menu's picture.
menu_on_x() {
    import -display "$1" -window root "$3" 2>/dev/null || return 1
    local changed
    changed=$(compare -metric AE -fuzz 10% "$3" "$2" null: 2>&1) || true
    [ "${changed%% *}" -lt 800 ] 2>/dev/null
}

# menu_or_ended DISPLAY MENU_PNG SHOT: whether the X screen shows the menu or the program has ended.
menu_or_ended() {
    menu_on_x "$@" || [ -f "$home/program.status" ]
}

# device_case GAME_DIR DEVICE_DIR ARCH PAD [x11]: the real program, played with the pad; with
# x11, on an X server of its own through Mesa, whose libraries the port must leave alone.
device_case() {
    local port_game=$1 device=$2 arch=$3 pad=$4 video=${5:-dummy}
    home="$work/$arch"
    local game="$home/roms/ports/crossings"
    MAPPING=$PAD_MAPPING make_standin "$arch" "$home"
    mkfifo "$home/pad"
    cp -r "$port_game/data" "$port_game/libs.$arch" "$game/"
    # The program keeps its own name (crossings), by which the pad knows the game's process.
    mkdir "$home/program"
    cp "$port_game/crossings.$arch" "$home/program/crossings"
    # SDL 2 passes pad input only to a window with the focus, which a device's whole-screen
    # window has and the dummy driver's never gets: SDL is told to pass it all the same.
    # In place of the kernel's handler for programs of other machines, which this one may not
    # have: qemu on the device's root, with the library path the launch script set ahead of the
    # root's own folders (as a device's loader cache comes after it), its system calls logged.
    cat >"$game/crossings.$arch" <<EOF
#!/bin/sh
echo "program" >>"$home/calls.txt"
CROSSINGS_LIBRARY_PATH="\$LD_LIBRARY_PATH" "$device/qemu" -E LD_DEBUG=libs -E LD_PRELOAD="$pad" \
    -E CROSSINGS_PAD_CONTROL="$home/pad" -strace -D "$home/strace.txt" "$home/program/crossings" &
echo \$! >"$home/program.pid"
wait \$!
status=\$?
echo \$status >"$home/program.status"
exit \$status
EOF
    chmod +x "$game/crossings.$arch"

    local display=(SDL_VIDEODRIVER=dummy) xvfb=""
    if [ "$video" = x11 ]; then
        # An X server on a display it picks itself, for this test alone, the game's size (the
        # window fills it). SDL 2 draws through EGL there, as on the handhelds' KMS/DRM.
        Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp 3>"$home/display" >"$home/xvfb.txt" 2>&1 &
        xvfb=$!
        wait_for_line '^[0-9]' "$home/display"
        display=(DISPLAY=":$(cat "$home/display")" SDL_VIDEODRIVER=x11 SDL_VIDEO_X11_FORCE_EGL=1)
    fi
    (cd "$home" && env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" \
        "${display[@]}" SDL_AUDIODRIVER=dummy SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1 \
        bash "$home/roms/ports/Crossings.sh" </dev/null >"$home/stdout.txt" 2>&1) &
    local launcher=$!
    problems=()
    # The menu is up once its picture has been opened (not an error). Each time the menu shows
    # it opens its picture (as the 32-bit C library opens files too, and as qemu names the
    # working directory for x86_64; the O_NONBLOCK open before it only checks the file's kind).
    # qemu writes a call and its result apart, so the sound thread's may come between them: its
    # whole call, or only its result, which leaves the open's own on a later line. So the call
    # counts unless its result follows at once as an error.
    local menu='openat(\(AT_FDCWD\|-100\),"data/images/menu.png",O_RDONLY\(|O_LARGEFILE\)\{0,1\})\( = [0-9]\|[0-9]\|$\)'
    local log="$game/log.txt"
    if wait_for_count "$menu" "$home/strace.txt" 1 && [ "$video" = x11 ]; then
        poll "$GAME_WAIT_S" menu_or_ended "${display[0]#DISPLAY=}" "$game/data/images/menu.png" \
            "$home/screen.png" || true
        menu_on_x "${display[0]#DISPLAY=}" "$game/data/images/menu.png" "$home/screen.png" ||
            problems+=("the X screen never showed the menu (the last picture: $home/screen.png)")
    fi
    if [ "$video" = x11 ] && [ "$(count_lines "$menu" "$home/strace.txt")" -ge 1 ]; then
        # On X only the menu matters: the game is asked to quit (SIGTERM, which SDL hands it as
        # a quit). The virtual pad finds no joystick to open there under SDL 2.26.
        kill -TERM "$(cat "$home/program.pid")"
        wait_for_count . "$home/program.status" 1 || problems+=("SIGTERM at the menu: no quit")
    elif [ "$(count_lines "$menu" "$home/strace.txt")" -ge 1 ]; then
        # The pad's commands (opened for reading too, so that no write waits for the game).
        exec 3<>"$home/pad"
        press $PAD_B "B at the menu" '^Starting game' "$log" 1
        # The game ends, and the menu opens its picture again.
        press $PAD_BACK "Select in the game" "$menu" "$home/strace.txt" 2
        echo "button 0 $PAD_BACK 1" >&3
        wait_for_count . "$home/program.status" 1 || problems+=("Select at the menu: no quit")
        exec 3>&-
    else
        problems+=("the program did not reach the menu: $(tail -3 "$home/stdout.txt" | tr '\n' ';')")
    fi
    [ -f "$home/program.status" ] || kill -KILL "$(cat "$home/program.pid")" 2>/dev/null || true
    local status=0
    wait "$launcher" || status=$?
    [ "$status" -eq 0 ] || problems+=("the script ended with status $status")
    [ "$(cat "$home/program.status" 2>/dev/null)" = 0 ] ||
        problems+=("the program ended with status $(cat "$home/program.status" 2>/dev/null)")
    check_calls "$arch" "$home"
    # What the loader started: every file the port ships, and of the port's folder nothing else.
    wait_for_line 'calling fini' "$game/log.txt"
    local loaded shipped name
    # The loader's word for a file it took: the last one it tried, then an empty line.
    loaded=$(awk '/^ *[0-9]+:\t$/ && tried { print tried } { tried = "" }
        /trying file=/ { sub(/.*trying file=/, ""); tried = $0 }' "$game/log.txt" | sort -u)
    for shipped in "$game/libs.$arch"/*; do
        grep -qx "$shipped" <<<"$loaded" || problems+=("libs.$arch/${shipped##*/} was never loaded")
    done
    while read -r name; do
        case "$name" in
        "$game/libs.$arch/"*) ;;
        "$game"/*) problems+=("the loader took ${name#"$game/"} from the port's folder") ;;
        "$pad") ;;
        # A file that neither the root nor the build machine has was looked for, never taken.
        *) [ -e "$device/root$name" ] || [ ! -e "$name" ] ||
            problems+=("the loader took $name from the build machine: the device's root lacks it") ;;
        esac
    done <<<"$loaded"
    if grep -q "the port does not ship" "$game/log.txt"; then
        problems+=("the game reached the stand-in: $(grep -m1 "the port does not ship" "$game/log.txt")")
    fi
    echo "handheld_launch ($arch): the loader started $(grep -c "^$game/libs.$arch/" <<<"$loaded")" \
        "of the port's libraries and $(grep -vc "^$game/" <<<"$loaded") of the device's"
    if [ "$video" = x11 ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        # Mesa's software driver started (Mesa opens it by its path), and took none of the
        # libraries it needs from the port.
        local started
        started=$(sed -n 's/.*calling init: //p' "$game/log.txt")
        grep -q '/dri/[a-z_]*swrast_dri\.so$' <<<"$started" ||
            problems+=("Mesa's software driver did not start: $(grep -h -m3 'MESA-LOADER\|GLIBCXX' \
                "$game/log.txt" | tr '\n' ';')")
        for name in $(mesa_needs "$device/root"); do
            ! grep -qx "$game/libs\.$arch/$name" <<<"$loaded"$'\n'"$started" ||
                problems+=("the port's $name came before the firmware's, which Mesa needs")
        done
        report "$arch on a Debian 12 root with Mesa"
    else
        report "$arch on the device's root"
    fi
}

case "$mode" in
probe)
    # name, control.txt's DEVICE_ARCH, uname -m, the program's architecture, folders, log.
    while read -r name control machine arch folders log; do
        probe_case "$name" "$control" "$machine" "$arch" "$folders" "$log"
    done <<'EOF'
aarch64           aarch64  aarch64  aarch64  writable        game
armhf             armhf    armv7l   armhf    writable        game
x86_64            x86_64   x86_64   x86_64   writable        game
unset-aarch64     -        aarch64  aarch64  writable        game
unset-armv7l      -        armv7l   armhf    writable        game
unset-x86_64      -        x86_64   x86_64   writable        game
read-only         aarch64  aarch64  aarch64  port-read-only  portmaster
all-read-only     aarch64  aarch64  aarch64  all-read-only   terminal
missing           aarch64  aarch64  aarch64  missing         game
missing-unset     -        armv7l   armhf    missing         game
EOF
    ;;
device)
    device_case "$4" "$5" "$6" "$7"
    ;;
mesa)
    device_case "$4" "$5" aarch64 "$6" x11
    ;;
*)
    echo "usage: $0 probe|device|mesa CROSSINGS_SH WORK_DIR [GAME_DIR DEVICE_DIR [ARCH] PAD]" >&2
    exit 2
    ;;
esac
exit $((failures > 0))
