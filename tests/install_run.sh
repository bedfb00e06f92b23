#!/bin/sh
# Installs crossings into a DESTDIR, checks the installed files, and starts the installed
# crossings command from another directory (directly and through a symlink) under SDL's dummy
# drivers. Called by ctest (tests/install.cmake): install_run.sh CMAKE BUILD_DIR WORK_DIR;
# the install directories come in CROSSINGS_BINDIR, CROSSINGS_PROGRAMDIR, CROSSINGS_DATADIR,
# CROSSINGS_SHAREDIR and CROSSINGS_MANDIR, all relative to the prefix, and sdl12-compat's folder
# in CROSSINGS_SDL12COMPAT_DIR.
set -eu
unset CDPATH
cmake=$1
build=$2
work=$3
app_id=net.quillworks.crossings
. "$(dirname "$0")/installed_game.sh"

rm -rf "$work"
mkdir -p "$work/elsewhere"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >"$work/install.log"
usr="$work/stage/usr"
share="$usr/$CROSSINGS_SHAREDIR"

for file in "$CROSSINGS_BINDIR/crossings" "$CROSSINGS_PROGRAMDIR/crossings" \
    "$CROSSINGS_DATADIR/data/images/quillworks.png" "$CROSSINGS_DATADIR/data/images/menu.png" \
    "$CROSSINGS_DATADIR/data/music/quill.wav" "$CROSSINGS_DATADIR/data/music/current.mod" \
    "$CROSSINGS_DATADIR/data/font/font.ttf" "$CROSSINGS_MANDIR/man6/crossings.6" \
    "$CROSSINGS_SHAREDIR/applications/$app_id.desktop" \
    "$CROSSINGS_SHAREDIR/metainfo/$app_id.metainfo.xml" \
    "$CROSSINGS_SHAREDIR/icons/hicolor/48x48/apps/crossings.png" \
    "$CROSSINGS_SHAREDIR/icons/hicolor/scalable/apps/crossings.svg"; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
[ -x "$usr/$CROSSINGS_BINDIR/crossings" ] || fail "the crossings command is not executable"

# scripts/test installs desktop-file-utils: without it the menu entry would go unchecked.
command -v desktop-file-validate >/dev/null 2>&1 ||
    fail "desktop-file-validate not found; install desktop-file-utils"
desktop-file-validate "$share/applications/$app_id.desktop" || fail "bad desktop entry"
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate-tree --no-net "$usr" || fail "bad AppStream data"
fi
# Software centres learn from the AppStream data how the game is played: keys, pads, mouse or touch.
for control in keyboard gamepad pointing; do
    grep -q "<control>$control</control>" "$share/metainfo/$app_id.metainfo.xml" ||
        fail "the AppStream data lacks the control $control"
done
if command -v groff >/dev/null 2>&1; then
    lint=$(groff -man -ww -z "$usr/$CROSSINGS_MANDIR/man6/crossings.6" 2>&1)
    [ -z "$lint" ] || fail "man page: $lint"
fi

program=$(cd "$usr/$CROSSINGS_PROGRAMDIR" && pwd -P)/crossings
data_parent=$(cd "$usr/$CROSSINGS_DATADIR" && pwd -P)

# Long enough to get past the splash into the menu.
run_game "$usr/$CROSSINGS_BINDIR/crossings" "$program" "$data_parent"
ln -s "$usr/$CROSSINGS_BINDIR/crossings" "$work/elsewhere/crossings-link"
run_game "$work/elsewhere/crossings-link" "$program" "$data_parent"
echo "install_run: installed tree starts from another directory"

# Without a usable PATH the command still finds itself, and never what the working directory
# holds: a program and data planted where the command would be if it lived there, and a readlink
# in the working directory itself, which an empty PATH entry would find.
trap_root="$work/planted"
from="$trap_root/$CROSSINGS_BINDIR"
mkdir -p "$from" "$trap_root/$CROSSINGS_PROGRAMDIR" "$trap_root/$CROSSINGS_DATADIR/data"
for planted in "$trap_root/$CROSSINGS_PROGRAMDIR/crossings" "$from/readlink"; do
    printf '#!/bin/sh\necho planted >"%s"\n' "$work/planted-ran" >"$planted"
    chmod +x "$planted"
done
for search in "" /nonexistent; do
    run_game "$usr/$CROSSINGS_BINDIR/crossings" "$program" "$data_parent" "$search"
    [ ! -e "$work/planted-ran" ] || fail "with PATH='$search' a planted program ran"
    # Through a symlink the command needs readlink, which such a PATH does not give: it says so.
    status=0
    (cd "$from" && exec env "PATH=$search" "$work/elsewhere/crossings-link") \
        >"$work/run.log" 2>&1 || status=$?
    [ ! -e "$work/planted-ran" ] || fail "through a symlink with PATH='$search' a planted program ran"
    [ "$status" -eq 1 ] || fail "through a symlink with PATH='$search': status $status"
    grep -q "^crossings: readlink is needed" "$work/run.log" ||
        fail "through a symlink with PATH='$search': $(cat "$work/run.log")"
done
from=
echo "install_run: the command finds itself without PATH"
