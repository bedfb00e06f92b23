#!/bin/bash
# ./scripts/web refuses a --port without a port number and a --host without an address, with a
# word on what it needs, before it installs or builds anything. Called by ctest:
#   web_script.sh SOURCE_DIR
set -u
src=$1
failed=0
for args in "--port" "--port abc" "--port 0" "--port 70000" "--port 123456789012345678901" \
    "--host" "--host --build-only" "--colour"; do
    # shellcheck disable=SC2086  # each case is several words
    out=$("$src/scripts/web" $args 2>&1)
    rc=$?
    if [ "$rc" -ne 2 ] || ! grep -q "usage:" <<<"$out" || grep -q "unbound variable" <<<"$out"; then
        echo "FAIL: scripts/web $args exited $rc: $out"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "web_script: every bad option refused"
exit "$failed"
