#!/bin/sh
# Checks run_hidden.sh itself where the library files are not where Debian's x86-64 layout keeps
# them: a file in a folder that only the loader's search path names (LD_LIBRARY_PATH here, as the
# loader's cache names /usr/lib64 or /usr/lib/aarch64-linux-gnu elsewhere) must be hidden like any
# other, and a run that finds nothing to hide must report itself skipped (77), saying why, rather
# than fail. Skipped itself where run_hidden.sh can hide nothing at all (not root, no namespace).
# usage: check_run_hidden.sh <run_hidden.sh>
set -eu
run_hidden="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/lib"
library="$folder/lib/libXelsewhere.so.1"
echo "not a library" >"$library"

failed=0
# usage: expect <what> <status> <file name pattern> <program> [arguments]
expect() {
    what="$1" wanted="$2" pattern="$3"
    shift 3
    status=0
    LD_LIBRARY_PATH="$folder/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        "$run_hidden" --only "$pattern" "$@" >"$folder/out" 2>&1 || status=$?
    sed 's/^/    /' "$folder/out"
    if [ "$status" -eq 77 ] && [ "$wanted" -ne 77 ]; then
        echo "SKIPPED: run_hidden.sh can hide nothing here"
        exit 77
    fi
    if [ "$status" -ne "$wanted" ]; then
        echo "FAILED: $what: exit status $status, not $wanted"
        failed=1
    elif [ "$wanted" -eq 77 ] && ! grep -q '^SKIPPED: .*(.\+)' "$folder/out"; then
        echo "FAILED: $what: skipped without saying why"
        failed=1
    else
        echo "ok: $what"
    fi
}

# shellcheck disable=SC2016
expect "a library on LD_LIBRARY_PATH is hidden" 0 "libXelsewhere.so*" sh -c 'test ! -s "$1"' check "$library"
expect "nothing to hide anywhere the loader looks" 77 "libXnowhere-$$.so*" true
exit $failed
