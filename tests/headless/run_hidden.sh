#!/bin/sh
# Runs a program with X libraries of this machine out of reach, as on a machine where they are not
# installed: in a mount namespace of its own, an empty file is bound over each library file (the
# dynamic loader then refuses it: "file too short"). By default every X library is hidden and the
# program is told so with --x-hidden; `--only <file name pattern>` hides just the files that match.
# That needs root and unshare(1); without them the program runs with the libraries in reach, and
# the test reports itself skipped (exit status 77), saying why.
# usage: run_hidden.sh [--only <pattern>] <program> [arguments]
set -eu
only=""
if [ "$1" = "--only" ]; then
    only="$2"
    shift 2
fi

why=""
if [ "$(id -u)" -ne 0 ]; then
    why="not root"
elif ! command -v unshare >/dev/null 2>&1; then
    why="no unshare"
elif ! unshare -m true 2>/dev/null; then
    why="no mount namespace allowed here"
fi

if [ -n "$why" ]; then
    "$@"
    echo "SKIPPED: the X libraries could not be hidden ($why); the program ran with them in reach"
    exit 77
fi

empty="$(mktemp)"
trap 'rm -f "$empty"' EXIT
# shellcheck disable=SC2016
unshare -m --propagation private sh -c '
    set -eu
    empty="$1" only="$2"
    shift 2
    if [ -n "$only" ]; then
        match="-name $only"
    else
        set -- "$@" --x-hidden
        match="-name libX*.so* -o -name libxcb*.so* -o -name libGL*.so* -o -name libEGL*.so* -o -name libOpenGL*.so* -o -name libxkbcommon*.so*"
    fi
    hidden=0
    set -f # the patterns go to find as they are
    files="$(find /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu -maxdepth 1 -type f \( $match \) 2>/dev/null | xargs -r realpath | sort -u)"
    set +f
    for file in $files; do
        mount --bind "$empty" "$file"
        hidden=$((hidden + 1))
    done
    echo "hid $hidden library files"
    [ "$hidden" -gt 0 ] # hiding nothing would prove nothing
    exec "$@"
' hide "$empty" "$only" "$@"
