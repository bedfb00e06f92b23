# Shared steps of the install tests (sourced): fail, and starting an installed crossings command.

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# catches_sigterm PID: whether the process has a handler for SIGTERM (SDL sets one as it starts,
# and then turns the signal into a window close).
catches_sigterm() {
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)
    # The low 16 bits of the mask hold signals 1 to 16; SIGTERM is 15.
    low=${mask#"${mask%????}"}
    [ -n "$low" ] && [ $((0x$low >> 14 & 1)) -eq 1 ]
}

# run_game COMMAND PROGRAM DATA_PARENT [PATH]: starts COMMAND from $from (by default
# $work/elsewhere) under SDL's dummy drivers, with PATH as its search path where one is given
# (empty too), waits until it has become PROGRAM and SDL has started in it, checks that it runs in
# DATA_PARENT (the directory holding data/), on sdl12-compat where CROSSINGS_SDL12COMPAT_DIR holds
# it, and has named no data file it could not load, then ends it with SIGTERM (a window close),
# after which it must exit with status 0.
run_game() {
    log="$work/run.log"
    start_in=${from:-$work/elsewhere}
    mkdir -p "$start_in"
    (cd "$start_in" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec env ${4+"PATH=$4"} "$1") \
        >"$log" 2>&1 &
    pid=$!
    # Polled every tenth of a second, for at most 60 s by the clock.
    deadline=$(($(date +%s) + 60))
    until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$2" ] && catches_sigterm "$pid"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            fail "$1 ended early with status $status: $(cat "$log")"
        fi
        if [ "$(date +%s)" -ge "$deadline" ]; then
            kill -KILL "$pid" 2>/dev/null || true
            fail "$1 did not start $2 with SDL within 60 s: $(cat "$log")"
        fi
        sleep 0.1
    done
    cwd=$(readlink "/proc/$pid/cwd")
    exe=$(readlink "/proc/$pid/exe")
    sdl=$(grep -o '/[^ ]*/libSDL-1\.2\.so[^ ]*' "/proc/$pid/maps" | head -1)
    kill -TERM "$pid"
    # The watchdog must not hold ctest's output open, or ctest waits for it.
    (sleep 30 && kill -KILL "$pid") >/dev/null 2>&1 &
    watchdog=$!
    status=0
    wait "$pid" || status=$?
    kill "$watchdog" 2>/dev/null || true
    [ "$exe" = "$2" ] || fail "$1 runs $exe, not $2"
    [ "$cwd" = "$3" ] || fail "$1 runs in $cwd, not $3"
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
