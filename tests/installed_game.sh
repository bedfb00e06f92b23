# Shared steps of the install tests (sourced): fail, and starting an installed crossings command.

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# run_game COMMAND SECONDS PROGRAM DATA_PARENT: starts COMMAND from $work/elsewhere under SDL's
# dummy drivers, checks after SECONDS that PROGRAM is running in DATA_PARENT (the directory
# holding data/), on sdl12-compat where CROSSINGS_SDL12COMPAT_DIR holds it, and has named no data
# file it could not load, then ends it with SIGTERM (a window close), after which it must exit
# with status 0.
run_game() {
    log="$work/run.log"
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$1") >"$log" 2>&1 &
    pid=$!
    sleep "$2"
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        fail "$1 ended early with status $status: $(cat "$log")"
    fi
    cwd=$(readlink "/proc/$pid/cwd")
    exe=$(readlink "/proc/$pid/exe")
    sdl=$(grep -o '/[^ ]*/libSDL-1\.2\.so[^ ]*' "/proc/$pid/maps" | head -1)
    kill -TERM "$pid"
    # The watchdog must not hold ctest's output open, or ctest waits for it.
    (sleep 10 && kill -KILL "$pid") >/dev/null 2>&1 &
    watchdog=$!
    status=0
    wait "$pid" || status=$?
    kill "$watchdog" 2>/dev/null || true
    [ "$exe" = "$3" ] || fail "$1 runs $exe, not $3"
    [ "$cwd" = "$4" ] || fail "$1 runs in $cwd, not $4"
    compat=${CROSSINGS_SDL12COMPAT_DIR:-}
    if [ -n "$compat" ] && [ -f "$compat/libSDL-1.2.so.0" ]; then
        case $sdl in
        "$compat"/*) ;;
        *) fail "$1 runs the game on $sdl, not on sdl12-compat in $compat" ;;
        esac
    fi
    ! grep -q "Init error\|cannot load" "$log" || fail "$1: $(cat "$log")"
    [ "$status" -eq 0 ] || fail "$1 exited with status $status after SIGTERM: $(cat "$log")"
}
