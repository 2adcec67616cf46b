#!/bin/sh
# Runs a program with X libraries of this machine out of reach, as on a machine where they are not
# installed: in a mount namespace of its own, an empty file is bound over each library file (the
# dynamic loader then refuses it: "file too short"). By default every X library is hidden and the
# program is told so with --x-hidden; `--only <file name pattern>` hides just the files that match.
# The files are looked for wherever the dynamic loader looks: the folders on LD_LIBRARY_PATH, those
# its cache names (ld.so.conf's, whatever the layout: multiarch, lib64, ...) and its trusted ones.
# That needs root, unshare(1) and bind mounts, and a file to hide; without them the program runs
# with the libraries in reach, and the test reports itself skipped (exit status 77), saying why.
# usage: run_hidden.sh [--only <pattern>] <program> [arguments]
set -eu
only=""
if [ "$1" = "--only" ]; then
    only="$2"
    shift 2
fi

folders() {
    printf '%s\n' "${LD_LIBRARY_PATH:-}" | sed 's/[:;]/\n/g'
    PATH="$PATH:/sbin:/usr/sbin" ldconfig -p 2>/dev/null | sed -n 's|.* => \(/.*\)/[^/]*$|\1|p'
    printf '%s\n' /lib /usr/lib /lib64 /usr/lib64
}

if [ -n "$only" ]; then
    match="-name $only" named="named $only"
else
    named="of an X library"
    match="-name libX*.so* -o -name libxcb*.so* -o -name libGL*.so* -o -name libEGL*.so* -o -name libOpenGL*.so* -o -name libxkbcommon*.so*"
fi
searched="$(folders | grep '^/' | sort -u | while read -r folder; do if [ -d "$folder" ]; then echo "$folder"; fi; done)"
set -f # the patterns go to find as they are
# shellcheck disable=SC2086
files="$(printf '%s\n' "$searched" | while read -r folder; do find -L "$folder" -maxdepth 1 -type f \( $match \) 2>/dev/null || true; done | xargs -r realpath | sort -u)"
set +f

empty="$(mktemp)"
trap 'rm -f "$empty"' EXIT
why=""
if [ "$(id -u)" -ne 0 ]; then
    why="not root"
elif ! command -v unshare >/dev/null 2>&1; then
    why="no unshare"
elif ! unshare -m --propagation private mount --bind "$empty" "$empty" 2>/dev/null; then
    why="no mount namespace or bind mount allowed here"
elif [ -z "$files" ]; then
    # Hiding nothing would prove nothing.
    why="no file $named in any folder the loader searches: $(printf '%s\n' "$searched" | paste -sd ' ')"
fi

if [ -n "$why" ]; then
    "$@"
    echo "SKIPPED: the X libraries could not be hidden ($why); the program ran with them in reach"
    exit 77
fi

[ -n "$only" ] || set -- "$@" --x-hidden
# shellcheck disable=SC2016
unshare -m --propagation private sh -c '
    set -eu
    empty="$1" files="$2"
    shift 2
    for file in $files; do
        mount --bind "$empty" "$file"
    done
    echo "hid $(printf "%s\n" "$files" | wc -l) library files"
    exec "$@"
' hide "$empty" "$files" "$@"
