#!/bin/sh
# Runs the console build end to end with a stand-in toolchain: Debian's arm-linux-gnueabi
# compilers under the console prefix, an sdl-config, and stub SDL libraries made from the
# symbols the game uses. Checks the compile flags (the console's CPU, strict C++98 for the game's
# sources), that the game calls only what the console's SDL versions have, the static ARM program
# and the zip's layout. It proves what the build does, not that the program runs on the console:
# Debian's compiler makes EABI code, which the console's kernel cannot run.
# Called by ctest (tests/arm.cmake): gp2x_package.sh CMAKE SOURCE_DIR WORK_DIR.
# Exits 77 (skipped) when the cross compiler is missing. CROSSINGS_BUILD_JOBS, when set, is how
# many files are compiled at once (by default as many as there are cores).
set -eu
unset CDPATH
cmake=$1
src=$2
work=$3
prefix=arm-open2x-linux-

fail() {
    echo "gp2x_package: $*" >&2
    exit 1
}

for tool in arm-linux-gnueabi-g++ arm-linux-gnueabi-gcc arm-linux-gnueabi-ar \
    arm-linux-gnueabi-nm arm-linux-gnueabi-readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "gp2x_package: $tool not found; install scripts/packages.sh's ARM_PACKAGES" >&2
        exit 77
    fi
done
[ -d /usr/include/SDL ] || fail "SDL headers not found in /usr/include/SDL"

rm -rf "$work"
mkdir -p "$work/toolchain/bin" "$work/toolchain/include" "$work/toolchain/lib" "$work/stubs"
tc="$work/toolchain"

# Without the console compiler, configuring must stop and say what is missing.
if "$cmake" -S "$src" -B "$work/missing" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/gp2x.cmake" \
    -DGP2X_PREFIX=no-such-console- >"$work/missing.log" 2>&1; then
    fail "configuring without a console compiler succeeded"
fi
grep -q "GP2X cross compiler no-such-console-g++ not found" "$work/missing.log" ||
    fail "no clear message without a console compiler: $(cat "$work/missing.log")"

# The stand-in compiler logs every command line so the flags can be checked.
cat >"$tc/bin/${prefix}g++" <<EOS
#!/bin/sh
echo "\$*" >>"$work/compiler.log"
exec arm-linux-gnueabi-g++ "\$@"
EOS
printf '#!/bin/sh\nexec arm-linux-gnueabi-strip "$@"\n' >"$tc/bin/${prefix}strip"
cat >"$tc/bin/sdl-config" <<EOS
#!/bin/sh
case "\$1" in
--cflags) echo "-I$tc/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT" ;;
--static-libs) echo "-L$tc/lib -lSDL -lpthread" ;;
*) exit 1 ;;
esac
EOS
chmod +x "$tc/bin/${prefix}g++" "$tc/bin/${prefix}strip" "$tc/bin/sdl-config"
cp -r /usr/include/SDL "$tc/include/"

# make_lib NAME NEEDS SYMBOL...: a static library whose functions each call NEEDS (a marker
# function of the library below it), so a wrong link order fails to link.
make_lib() {
    name=$1
    needs=$2
    shift 2
    {
        echo "int ${name}_marker(void) { return 0; }"
        for need in $needs; do
            echo "int ${need}_marker(void);"
        done
        for symbol in "$@"; do
            printf 'int %s(void) { return 0' "$symbol"
            for need in $needs; do
                printf ' + %s_marker()' "$need"
            done
            echo '; }'
        done
    } >"$work/stubs/$name.c"
    arm-linux-gnueabi-gcc -c "$work/stubs/$name.c" -o "$work/stubs/$name.o"
    arm-linux-gnueabi-ar rcs "$tc/lib/lib$name.a" "$work/stubs/$name.o"
}

build="$work/build"
PATH="$tc/bin:$PATH"
export PATH
"$cmake" -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/gp2x.cmake" \
    -DCMAKE_BUILD_TYPE=Debug >"$work/configure.log" 2>&1 ||
    fail "configuring the console build failed: $(cat "$work/configure.log")"
grep -q "Console SDL from $tc/bin/sdl-config" "$work/configure.log" ||
    fail "the toolchain's sdl-config was not used: $(cat "$work/configure.log")"

# First pass: every object compiles; the link fails for want of the SDL libraries, whose
# symbols are then taken from the objects.
jobs=${CROSSINGS_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$cmake" --build "$build" --target crossings --parallel "$jobs" >"$work/first.log" 2>&1 || true
symbols=$(find "$build" -name '*.o' -exec arm-linux-gnueabi-nm -u {} + |
    awk '$1 == "U" && $2 ~ /^(SDL|IMG|Mix|TTF)_/ { print $2 }' | sort -u)
[ -n "$symbols" ] || fail "no SDL symbols found in the objects: $(tail -20 "$work/first.log")"
newer=$(echo "$symbols" | grep -v -x -F -f "$src/tests/arm/console_calls.txt" || true)
[ -z "$newer" ] || fail "calls not checked against the console's SDL versions (see \
tests/arm/console_calls.txt): $(echo $newer)"
make_lib z "" z_stub
make_lib png "z" png_stub
make_lib freetype "z" freetype_stub
make_lib mikmod "" mikmod_stub
make_lib SDL "" $(echo "$symbols" | grep '^SDL_' || true)
make_lib SDL_image "png SDL" $(echo "$symbols" | grep '^IMG_' || true)
make_lib SDL_ttf "freetype SDL" $(echo "$symbols" | grep '^TTF_' || true)
make_lib SDL_mixer "mikmod SDL" $(echo "$symbols" | grep '^Mix_' || true)

"$cmake" --build "$build" --target gp2x-package --parallel "$jobs" >"$work/build.log" 2>&1 ||
    fail "building gp2x-package failed: $(tail -30 "$work/build.log")"

# Every compile, the compiler checks included, must carry the console's CPU, and none may force a
# float ABI other than the toolchain's own. Every game source is compiled as strict C++98, so a
# newer construct fails the build as it would on the console's GCC 4.x.
grep -q -e ' -c ' "$work/compiler.log" || fail "no compile went through the console compiler"
unflagged=$(grep -e ' -c ' "$work/compiler.log" | grep -v -e -mcpu=arm920t | head -1)
[ -z "$unflagged" ] || fail "compiled without -mcpu=arm920t: $unflagged"
floated=$(grep -e '-mfloat-abi' -e '-msoft-float' -e '-mhard-float' "$work/compiler.log" | head -1)
[ -z "$floated" ] || fail "a float option was forced: $floated"
grep -q -e "$src/src/.*\.cpp" "$work/compiler.log" || fail "no game source was compiled"
for flag in -std=c++98 -pedantic-errors; do
    unflagged=$(grep -e "$src/src/.*\.cpp" "$work/compiler.log" | grep -v -e " $flag" | head -1)
    [ -z "$unflagged" ] || fail "game source compiled without $flag: $unflagged"
done

zip="$build/crossings-gp2x.zip"
[ -f "$zip" ] || fail "no $zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && "$cmake" -E tar xf "$zip")
for file in crossings.gpe crossings.png crossings.txt data/images/menu.png \
    data/images/quillworks.png data/music/current.mod data/music/quill.wav data/font/font.ttf; do
    [ -f "$work/unpacked/crossings/$file" ] || fail "crossings-gp2x.zip lacks crossings/$file"
done
gpe="$work/unpacked/crossings/crossings.gpe"
arm-linux-gnueabi-readelf -h "$gpe" | grep -q 'Machine: *ARM' || fail "crossings.gpe is not ARM"
! arm-linux-gnueabi-readelf -l "$gpe" | grep -q INTERP || fail "crossings.gpe is not static"
! arm-linux-gnueabi-readelf -S "$gpe" | grep -q '\.symtab' || fail "crossings.gpe is not stripped"
# The PNG header holds width and height as big-endian words at bytes 16 to 23.
size=$(od -A n -t x1 -j 16 -N 8 "$work/unpacked/crossings/crossings.png" | tr -d ' \n')
[ "$size" = 0000002000000020 ] || fail "crossings.png is not 32x32 (header $size)"
echo "gp2x_package: console build and zip are complete"
