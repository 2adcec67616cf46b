#!/bin/sh
# Runs the headless host with every X library of this machine out of reach, as on a machine where
# none is installed: in a mount namespace of its own, an empty file is bound over each X library
# file (the dynamic loader then refuses it: "file too short"). That needs root and unshare(1);
# without them the host runs with the libraries in reach, and the test reports itself skipped
# (exit status 77), saying why.
# usage: run_hidden.sh <test_headless> --bundle=<MARVISTREL.vst3> [gtest options]
set -eu
host="$1"
shift

why=""
if [ "$(id -u)" -ne 0 ]; then
    why="not root"
elif ! command -v unshare >/dev/null 2>&1; then
    why="no unshare"
elif ! unshare -m true 2>/dev/null; then
    why="no mount namespace allowed here"
fi

if [ -n "$why" ]; then
    "$host" "$@"
    echo "SKIPPED: the X libraries could not be hidden ($why); the host ran with them in reach"
    exit 77
fi

empty="$(mktemp)"
trap 'rm -f "$empty"' EXIT
# shellcheck disable=SC2016
unshare -m --propagation private sh -c '
    set -eu
    empty="$1"
    shift
    hidden=0
    for file in $(find /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu -maxdepth 1 -type f \
            \( -name "libX*.so*" -o -name "libxcb*.so*" -o -name "libGL*.so*" -o -name "libEGL*.so*" \
               -o -name "libOpenGL*.so*" -o -name "libxkbcommon*.so*" \) 2>/dev/null | xargs -r realpath | sort -u); do
        mount --bind "$empty" "$file"
        hidden=$((hidden + 1))
    done
    echo "hid $hidden X library files"
    exec "$@" --x-hidden
' hide "$empty" "$host" "$@"
