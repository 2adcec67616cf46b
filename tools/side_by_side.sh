#!/usr/bin/env bash
# Runs copies of a test program at the same time, as two build folders or ctest beside a developer's
# run do, optionally beside busy loops, and counts the runs that fail. A test must pass here too.
#
#   tools/side_by_side.sh [-n copies] [-r rounds] [-b busy-loops] [-s] build/tests/test_about [gtest flags]
#
# -n copies at once (8), -r rounds of them (2), -b loops of `yes` keeping cores busy meanwhile (0),
# -s all copies on one X server instead of one each. Pictures go to the build folder's test-output,
# as under ctest. Prints each failed run with its failed tests; exits 1 when any failed.
set -uo pipefail

copies=8 rounds=2 busy=0 shared=
while getopts "n:r:b:s" option; do
    case "$option" in
        n) copies=$OPTARG ;;
        r) rounds=$OPTARG ;;
        b) busy=$OPTARG ;;
        s) shared=1 ;;
        *) sed -n '4,8p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '4,8p' "$0" >&2; exit 2; }
program=$(readlink -f "$1")
shift
export MARVISTREL_TEST_OUTPUT="${MARVISTREL_TEST_OUTPUT:-$(dirname "$(dirname "$program")")/test-output}"
logs=$(mktemp -d "${TMPDIR:-/tmp}/side-by-side.XXXXXX")

background=()
trap 'for p in "${background[@]}"; do kill "$p" 2>/dev/null; done; wait' EXIT

# Starts an X server on a free display (Xvfb picks the number and writes it to the descriptor);
# sets display and server.
start_x() {
    local number="$logs/display.$1"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$number" 2>/dev/null &
    server=$!
    background+=($server)
    until [ -s "$number" ]; do
        kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.05
    done
    display=":$(head -1 "$number")"
}

for ((i = 0; i < busy; ++i)); do
    yes > /dev/null &
    background+=($!)
done
[ -n "$shared" ] && start_x shared

failed=0
for ((round = 0; round < rounds; ++round)); do
    runs=() servers=()
    for ((copy = 0; copy < copies; ++copy)); do
        [ -z "$shared" ] && { start_x "$round-$copy"; servers+=($server); }
        DISPLAY=$display "$program" --gtest_color=no "$@" > "$logs/$round-$copy.log" 2>&1 &
        runs+=($!)
    done
    for ((copy = 0; copy < copies; ++copy)); do
        wait "${runs[$copy]}" && continue
        failed=$((failed + 1))
        echo "round $round, copy $copy: $(sed -n 's/^\[  FAILED  \] \([^ ]*\) (.*/\1/p' "$logs/$round-$copy.log" | tr '\n' ' ')"
    done
    for p in "${servers[@]}"; do kill "$p" && wait "$p"; done 2>/dev/null
done

echo "$(basename "$program"): $failed of $((copies * rounds)) runs failed ($copies at once$([ -n "$shared" ] && echo " on one X server"), $busy busy loops); logs in $logs"
[ "$failed" -eq 0 ]
