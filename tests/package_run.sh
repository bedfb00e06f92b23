#!/bin/sh
# The Debian package (label install): builds it with scripts/package twice and compares the two,
# checks it with lintian and dpkg-deb, and starts the crossings command of a dpkg -x tree under
# SDL's dummy drivers. As root it also installs the package with apt-get, plays crossings from PATH
# and from its menu entry's Exec line to the menu and out under Xvfb, purges it and checks that
# nothing is left behind; not as root it exits 77 (skipped) once the rest has passed.
# Called by ctest (tests/install.cmake): package_run.sh SOURCE_DIR WORK_DIR VERSION PYTHON.
set -eu
unset CDPATH
src=$1
work=$2
version=$3
python=$4
app_id=net.quillworks.crossings
. "$src/tests/installed_game.sh"

rm -rf "$work"
mkdir -p "$work"
# Both builds of the package bear one time, even where a commit lands while they run.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
"$src/scripts/package" "$work/build" >"$work/package.log" 2>&1 ||
    fail "scripts/package failed: $(tail -n 30 "$work/package.log")"
set -- "$work"/build/crossings_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "scripts/package made no single .deb: $*"
deb=$1

# The version is the project's, with a Debian revision; the file is named as Debian names it.
deb_version=$(dpkg-deb -f "$deb" Version)
case $deb_version in
"$version"-[0-9]*) ;;
*) fail "package version $deb_version is not the project's $version" ;;
esac
[ "$(basename "$deb")" = "crossings_${deb_version}_$(dpkg --print-architecture).deb" ] ||
    fail "unexpected file name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-dejavu-core libsdl1.2 libsdl-image1.2 libsdl-mixer1.2 libsdl-ttf2.0 libc6; do
    case $depends in
    *"$needed"*) ;;
    *) fail "Depends lacks $needed: $depends" ;;
    esac
done

# It recommends sdl12-compat, on which the crossings command runs the game where it is there.
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = libsdl1.2-compat ] || fail "Recommends is '$recommends', not libsdl1.2-compat"

# Reproducible: a second build of the same tree, in another directory, gives the same bytes.
"$src/scripts/package" "$work/again" >"$work/again.log" 2>&1 ||
    fail "the second scripts/package failed: $(tail -n 30 "$work/again.log")"
cmp "$deb" "$work/again/$(basename "$deb")" >&2 || fail "two builds of one tree differ"

# No tag at all, down to the informational and pedantic ones, as the README says; lintian says on
# standard error when it runs as root.
tags=$(lintian --pedantic -I --fail-on error,warning "$deb" 2>"$work/lintian.err") ||
    fail "lintian failed: $tags $(cat "$work/lintian.err")"
[ -z "$tags" ] || fail "lintian: $tags"

# Exactly these files, owned by root, with these modes; every directory rwxr-xr-x.
data=usr/share/games/crossings/data
{
    cat <<EOF2
-rwxr-xr-x ./usr/games/crossings
-rwxr-xr-x ./usr/lib/games/crossings/crossings
-rw-r--r-- ./usr/share/applications/$app_id.desktop
-rw-r--r-- ./usr/share/doc/crossings/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/crossings/copyright
lrwxrwxrwx ./$data/font/font.ttf -> ../../../../fonts/truetype/dejavu/DejaVuSans.ttf
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/crossings.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/crossings.svg
-rw-r--r-- ./usr/share/lintian/overrides/crossings
-rw-r--r-- ./usr/share/man/man6/crossings.6.gz
-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml
EOF2
    (cd "$src/data" && find images music -type f) | sed "s|^|-rw-r--r-- ./$data/|"
} | sort >"$work/expected.txt"
dpkg-deb --contents "$deb" >"$work/contents.txt"
awk '$1 !~ /^d/ { line = $1 " " $6; if (NF > 6) line = line " " $7 " " $8; print line }' \
    "$work/contents.txt" | sort >"$work/files.txt"
diff -u "$work/expected.txt" "$work/files.txt" >&2 || fail "the package's files differ from the list"
! awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")' "$work/contents.txt" | grep . ||
    fail "entries not owned by root or with odd directory modes"

# The unpacked tree, with DejaVu Sans where fonts-dejavu-core puts it, runs from elsewhere.
root="$work/root"
dpkg -x "$deb" "$root"
mkdir -p "$root/usr/share/fonts/truetype/dejavu"
ln -s /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$root/usr/share/fonts/truetype/dejavu/"
[ -f "$root/$data/font/font.ttf" ] || fail "data/font/font.ttf does not lead to DejaVu Sans"
root=$(cd "$root" && pwd -P)
# The program is stripped of the compilers' notes too.
! readelf -SW "$root/usr/lib/games/crossings/crossings" | grep -q '\.comment' ||
    fail "the program has a .comment section"
# The SIGTERM is read at the menu, so the splash's and the menu's files have been loaded by then.
run_game "$root/usr/games/crossings" "$root/usr/lib/games/crossings/crossings" \
    "$root/usr/share/games/crossings"
echo "package_run: the unpacked package starts from another directory"

if [ "$(id -u)" -ne 0 ]; then
    echo "package_run: not root, so the package is not installed with apt-get"
    exit 77
fi
dpkg-query -W -f='${Status}\n' crossings 2>/dev/null | grep -qv "not-installed" &&
    fail "crossings is already installed here; purge it to run this test"
awk '$1 !~ /^d/ { print substr($6, 2) }' "$work/contents.txt" >"$work/paths.txt"
while read -r path; do
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path exists before the package is installed"
done <"$work/paths.txt"
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=300 "$@"
}
others=$(apt_get install -s "$deb" | awk '$1 == "Inst" && $2 != "crossings" { print $2 }')
[ -z "$others" ] || fail "installing the package would also install: $others"

trap 'apt_get purge crossings >/dev/null 2>&1 || true' EXIT
apt_get install "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$work/apt.log")"
# A user's PATH on Debian holds /usr/games; root's does not.
case :$PATH: in
*:/usr/games:*) ;;
*) PATH=$PATH:/usr/games ;;
esac
[ "$(command -v crossings)" = /usr/games/crossings ] || fail "crossings on PATH is $(command -v crossings)"
[ -f "/$data/font/font.ttf" ] || fail "the installed font link leads nowhere"
# quit_from_menu NAME COMMAND...: COMMAND plays to the menu and out under Xvfb.
quit_from_menu() {
    name=$1
    shift
    "$python" "$src/tests/e2e/menu_quit.py" "$name" /usr/lib/games/crossings/crossings \
        /usr/share/games/crossings "$@" || fail "$name did not play to the menu and out"
}
quit_from_menu "crossings from PATH" crossings
# The menu entry's command line, without the field codes a launcher fills in.
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop" | sed 's/ *%[a-zA-Z]//g')
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
# shellcheck disable=SC2086 # the Exec line is split into words as a launcher splits it
quit_from_menu "the menu entry's Exec line" $exec_line

apt_get purge crossings >"$work/purge.log" 2>&1 || fail "apt-get purge failed: $(cat "$work/purge.log")"
trap - EXIT
dpkg-query -W -f='${Status}\n' crossings 2>/dev/null | grep -qv "not-installed" &&
    fail "crossings is still known to dpkg after the purge"
while read -r path; do
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left behind after the purge"
done <"$work/paths.txt"
for dir in /usr/lib/games/crossings /usr/share/games/crossings /usr/share/doc/crossings; do
    [ ! -e "$dir" ] || fail "$dir is left behind after the purge"
done
echo "package_run: installed with apt-get, played from PATH and the menu entry, purged cleanly"
