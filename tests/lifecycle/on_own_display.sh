#!/bin/sh
# Runs a command on an X server of its own, with a home of its own. The lifecycle scenarios start
# a window manager on their display, which must not frame the windows of the GUI tests running
# beside them, and Xvfb's -displayfd picks a free display number without the race of several
# `xvfb-run -a`. SCREEN sets the screen's size and depth (1920x1080x24 unless given).
#
# The home (the editors write the zoom to the user's settings file there) is a fresh temporary
# folder, short whatever the checkout's path: fontconfig 2.14 leaks two string buffers on every
# configuration it loads once $HOME is longer than about 90 characters, and LeakSanitizer would
# report them as the module's.
set -eu
fifo="$(mktemp -u)"
home="$(mktemp -d)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fifo"; rm -rf "$home"' EXIT
read -r number <"$fifo"
HOME="$home" DISPLAY=":$number" "$@"
