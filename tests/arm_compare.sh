#!/bin/sh
# The scripted session of the x86 build and of an ARM build under qemu, which must print the same
# lines. Called by tests/arm_game.sh and tests/handheld.sh:
#   arm_compare.sh X86_PROGRAM X86_DIR ARM_BUILD_DIR QEMU OUT_DIR NAME
# Both sessions' lines are kept in OUT_DIR (x86.txt, NAME.txt, and their difference).
set -eu
x86_program=$1 x86_dir=$2 arm_build=$3 qemu=$4 out=$5 name=$6
mkdir -p "$out"
(cd "$x86_dir" && "$x86_program") >"$out/x86.txt"
(cd "$arm_build" && "$qemu" tests/scripted_game) >"$out/$name.txt"
for build_name in x86 "$name"; do
    if ! grep -q '^final score .* after 2400 frames$' "$out/$build_name.txt" ||
        [ "$(grep -c '^final score ' "$out/$build_name.txt")" -ne 2 ]; then
        echo "arm_compare: the $build_name session did not play both games to their end" >&2
        tail -5 "$out/$build_name.txt" >&2
        exit 1
    fi
done
if ! diff -u "$out/x86.txt" "$out/$name.txt" >"$out/difference.txt"; then
    echo "arm_compare: the $name build's session differs from the x86 build's (first differences):" >&2
    head -40 "$out/difference.txt" >&2
    exit 1
fi
echo "arm_compare: x86 and $name agree on $(wc -l <"$out/x86.txt") lines:" \
    "$(grep -c '^frame ' "$out/x86.txt") frames, $(grep -c '^Created car' "$out/x86.txt") cars," \
    "$(grep '^final score' "$out/x86.txt" | tr '\n' ';')"
