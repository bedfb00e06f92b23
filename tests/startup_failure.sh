#!/bin/sh
# Runs the game with a video driver that does not exist: it must print exactly "Init error"
# on standard output and exit with status 1.
set -u
out="$(SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy "$1" 2>/dev/null)"
status=$?
if [ "$status" -ne 1 ]; then
    echo "exit status $status, expected 1"
    exit 1
fi
if [ "$out" != "Init error" ]; then
    echo "standard output was: $out"
    exit 1
fi
