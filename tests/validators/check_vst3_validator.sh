#!/usr/bin/env bash
# Runs Steinberg's VST3 validator on a bundle and passes only when every one of its tests passed
# except "Scan Programs", and that one failed for no other reason than the empty name of the
# plug-in's single program: the unnamed program is deliberate, hosts rely on it being there.
# The verdict comes from the output, not the exit code, which is non-zero for that one failure.
#
#   check_vst3_validator.sh <validator> [-e] <bundle, or the module .so inside it>
#
# pluginval's "vst3 validator" step hands over the .so inside the bundle; the validator itself
# wants the bundle folder.
set -uo pipefail

validator=$1
shift
flags=()
if [ "${1:-}" = -e ]; then
    flags=(-e)
    shift
fi
bundle=${1%/Contents/*}

output=$("$validator" "${flags[@]}" "$bundle" 2>&1)
status=$?

# Prints one line per finding; none means the run is as expected.
findings=$(awk '
    /^\[Succeeded\]$/ { test = ""; next }
    /^\[X+ Failed\]$/ {
        if (test == "Scan Programs" && programErrors == 1 && otherErrors == 0)
            programsFailed = 1
        else
            print "[" test "] failed"
        test = ""; next
    }
    /^\[.*\]$/ { test = substr($0, 2, length($0) - 2); programErrors = 0; otherErrors = 0; next }
    /^ERROR/ {
        if (test == "Scan Programs" && $0 == "ERROR: Programlist 000->Program 000: has no name!!!")
            ++programErrors
        else {
            ++otherErrors
            print (test == "" ? "" : "[" test "] ") $0
        }
        next
    }
    /^Result: [0-9]+ tests passed, [0-9]+ tests failed$/ { result = $0; failed = $5 }
    END {
        if (result == "")
            print "no \"Result:\" line: the validator did not finish"
        else if (! programsFailed)
            print "[Scan Programs] did not fail with the unnamed program 000 alone"
        else if (failed != 1)
            print result
    }
' <<<"$output")

if [ -n "$findings" ]; then
    echo "$output" | tail -n 5
    echo "---- ${validator##*/} ${flags[*]} $bundle (exit code $status), unexpected:"
    echo "$findings"
    exit 1
fi
grep '^Result:' <<<"$output"
echo "Only [Scan Programs] failed, on the unnamed program 000, as expected."
