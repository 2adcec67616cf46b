#!/usr/bin/env bash
# ./build.sh            build the Release VST3 and install it into ~/.vst3
# ./build.sh test       build the Release VST3 and every program the suite runs (build/), and run the
#                       whole suite: test programs, reference pictures, host tests, both validators
#                       (GUI tests under Xvfb)
# ./build.sh sanitize   the sanitizer runs, both by default (MARVISTREL_SANITIZER_RUNS="asan" or
#                       "tsan" picks one): the whole suite under AddressSanitizer and
#                       UndefinedBehaviorSanitizer (build-asan/), the threaded programs under
#                       ThreadSanitizer (build-tsan/). CI runs `test`, then this.
# Each does all set-up on a fresh Debian 12 machine (as root, or with sudo): packages, JUCE, configure.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${MARVISTREL_BUILD_DIR:-$here/build}"
mode="${1:-install}"

packages=(cmake ninja-build g++ pkg-config ccache dpkg-dev
    libasound2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libxi-dev libxcomposite-dev libxrender-dev libxcb1-dev libx11-xcb-dev libxtst-dev libgl-dev
    libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xsettingsd openbox)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}

jobs="${MARVISTREL_JOBS:-$(nproc)}"

# Marks the steps in long logs (CI's): each step's name, and on the next mark how long it took.
phase_name="" phase_start=$SECONDS
phase() {
    local now=$SECONDS
    [ -n "$phase_name" ] && printf '== %s: %dm%02ds\n' "$phase_name" $(((now - phase_start) / 60)) $(((now - phase_start) % 60))
    phase_name="$*" phase_start=$now
    [ -n "$phase_name" ] && printf '== %s (at %dm%02ds)\n' "$phase_name" $((now / 60)) $((now % 60))
    return 0
}
trap 'phase' EXIT

# GUI tests need an X server; Xvfb stands in for one, also where a display exists. -noreset: a
# server that resets when its last client leaves refuses connections for a moment.
suite() {
    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$1" --output-on-failure -j "$jobs" "${@:2}"
}

# The validators are heavy and test the bundle, not our code's memory: never under a sanitizer.
not_sanitized='^(vst3-validator|pluginval)'

# One sanitized build in a folder of its own, holding only the test programs it runs. A Release
# build type, so the sources left uninstrumented compile exactly as in build/ and come from ccache;
# cmake/Sanitizers.cmake puts -O1 and line tables on the instrumented ones.
sanitized() {
    local name="$1" sanitizers="$2" target="$3"
    local dir="$here/build-$name"
    phase "$name: configure and build"
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARVISTREL_SANITIZE="$sanitizers" \
        -DMARVISTREL_BUILD_BENCHMARKS=OFF -DMARVISTREL_BUILD_TOOLS=OFF
    cmake --build "$dir" -j "$jobs" --target "$target"
    phase "$name: tests"
    suite "$dir" -E "$not_sanitized" "${@:4}"
}

sanitizer_runs() {
    local supp="$here/tests/sanitizers" runs="$1"
    if [[ " $runs " == *" asan "* ]]; then
        ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
            sanitized asan address,undefined marvistrel_tests
    fi
    if [[ " $runs " == *" tsan "* ]]; then
        TSAN_OPTIONS="halt_on_error=1:detect_deadlocks=0:suppressions=$supp/tsan.supp:print_suppressions=0" \
            sanitized tsan thread marvistrel_threaded_tests -L threads
    fi
}

case "$mode" in
    install)
        install_packages
        configure
        cmake --build "$build" --target MARVISTREL_VST3 -j "$jobs"
        bundle="$build/MARVISTREL_artefacts/Release/VST3/MARVISTREL.vst3"
        mkdir -p "$HOME/.vst3"
        rm -rf "$HOME/.vst3/MARVISTREL.vst3"
        cp -R "$bundle" "$HOME/.vst3/"
        echo "Installed $HOME/.vst3/MARVISTREL.vst3"
        ;;
    test)
        phase "packages"
        install_packages
        phase "release: configure and build"
        configure
        cmake --build "$build" -j "$jobs" --target marvistrel_suite
        phase "release: tests"
        suite "$build"
        ;;
    sanitize)
        phase "packages"
        install_packages
        sanitizer_runs "${MARVISTREL_SANITIZER_RUNS:-asan tsan}"
        ;;
    *)
        echo "usage: $0 [test|sanitize]" >&2
        exit 2
        ;;
esac
