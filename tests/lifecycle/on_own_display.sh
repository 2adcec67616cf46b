#!/bin/sh
# Runs a command on an X server of its own. The lifecycle scenarios start a window manager on
# their display, which must not frame the windows of the GUI tests running beside them, and
# Xvfb's -displayfd picks a free display number without the race of several `xvfb-run -a`.
# SCREEN sets the screen's size and depth (1920x1080x24 unless given).
set -eu
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
DISPLAY=":$number" "$@"
