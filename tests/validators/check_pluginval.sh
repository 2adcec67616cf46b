#!/usr/bin/env bash
# Runs pluginval at its strictest, in process and with its editor tests, on a bundle, and passes
# only when every section it started completed without a failed check. Its "vst3 validator"
# section runs <vst3 validator> (check_vst3_validator.sh bound to Steinberg's validator).
#
#   check_pluginval.sh <pluginval> <vst3 validator> <bundle> <home>
#
# <home> is emptied and used as HOME: the editor keeps its zoom in the user's settings, and
# tests running beside this one must not see it change.
set -uo pipefail

pluginval=$1
vst3validator=$2
bundle=$3
home=$4

rm -rf "$home"
mkdir -p "$home"
output=$(HOME=$home "$pluginval" --strictness-level 10 --validate-in-process \
    --vst3validator "$vst3validator" "$bundle" 2>&1)
status=$?

# Sections that only exist when the GUI, editor and extreme tests are built in and switched on.
required='Editor|Editor stress|Open editor whilst processing|Allocations during process|vst3 validator'

findings=$(awk -v required="$required" '
    BEGIN { n = split(required, names, "|"); for (i = 1; i <= n; ++i) wanted[names[i]] = 1 }
    /^Starting tests in: pluginval \/ / {
        section = substr($0, length("Starting tests in: pluginval / ") + 1)
        sub(/\.\.\.$/, "", section)
        open[section] = 1; seen[section] = 1; next
    }
    /^Completed tests in pluginval \/ / {
        delete open[substr($0, length("Completed tests in pluginval / ") + 1)]; next
    }
    /^!!! Test/ { print "[" section "] " $0; next }
    /^SUCCESS$/ { success = 1 }
    END {
        for (s in open) print "[" s "] did not complete"
        for (s in wanted) if (! (s in seen)) print "[" s "] did not run"
        if (! success) print "no \"SUCCESS\" line"
    }
' <<<"$output")

echo "$output" | grep -v '^Testing with sample rate'
if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
    echo "---- pluginval (exit code $status), unexpected:"
    echo "$findings"
    exit 1
fi
