#!/bin/sh
# Fails when a program or module needs an X library at load time (its NEEDED entries): the module
# must load where none is installed, JUCE opening libX11 and the kit opening libxcb at run time.
# usage: check_no_x_libraries.sh <elf file>...
set -eu
status=0
for file in "$@"; do
    needed="$(readelf -d -W "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
    x="$(printf '%s\n' "$needed" | grep -E '^lib(X[A-Za-z0-9_-]*|xcb[A-Za-z0-9_-]*|GL[A-Za-z0-9_]*|EGL|OpenGL|xkbcommon[a-z0-9-]*|ICE|SM)\.so' || true)"
    if [ -n "$x" ]; then
        echo "$file needs X libraries at load time:" $x
        status=1
    else
        echo "$file needs no X library:" $needed
    fi
done
exit $status
