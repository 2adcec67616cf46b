#!/usr/bin/env bash
# ./build.sh        build the Release VST3 and install it into ~/.vst3
# ./build.sh test   build everything and run the whole test suite (GUI tests under Xvfb), then
#                   both sanitizer runs below (MARVISTREL_SANITIZER_RUNS="asan", "tsan" or
#                   "none" picks them)
# ./build.sh sanitize   only the sanitizer runs, both by default: the whole suite under AddressSanitizer and
#                   UndefinedBehaviorSanitizer (build-asan/), the processor, tube and host tests
#                   under ThreadSanitizer (build-tsan/)
# Both do all set-up on a fresh Debian 12 machine (as root, or with sudo): packages, JUCE, configure.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${MARVISTREL_BUILD_DIR:-$here/build}"
mode="${1:-install}"

packages=(cmake ninja-build g++ pkg-config ccache dpkg-dev
    libasound2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libxi-dev libxcomposite-dev libxrender-dev libxcb1-dev libgl-dev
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
# The validators are heavy and test the bundle, not our code's memory: never under a sanitizer.
not_sanitized='^(vst3-validator|pluginval)'

# One sanitized build in a folder of its own: only the test programs (no tools, no benchmarks),
# at -O1 with line tables only, so reports name lines and the build stays quick.
sanitized() {
    local name="$1" sanitizers="$2" targets="$3" tests="$4"
    local dir="$here/build-$name" flags="-O1 -g1 -DNDEBUG"
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" \
        -DMARVISTREL_SANITIZE="$sanitizers" -DMARVISTREL_BUILD_BENCHMARKS=OFF -DMARVISTREL_BUILD_TOOLS=OFF
    # shellcheck disable=SC2086 # the targets are a list
    cmake --build "$dir" -j "$jobs" --target $targets
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R "$tests" -E "$not_sanitized"
}

sanitizer_runs() {
    local supp="$here/tests/sanitizers" runs="$1"
    if [[ " $runs " == *" asan "* ]]; then
        ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
            sanitized asan address,undefined marvistrel_tests '.'
    fi
    if [[ " $runs " == *" tsan "* ]]; then
        TSAN_OPTIONS="halt_on_error=1:detect_deadlocks=0:suppressions=$supp/tsan.supp:print_suppressions=0" \
            sanitized tsan thread "test_processor test_tube test_host" '^(processor|tube|host)$'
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
        install_packages
        configure
        cmake --build "$build" -j "$jobs"
        # GUI tests need an X server; Xvfb stands in for one, also where a display exists.
        xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
        sanitizer_runs "${MARVISTREL_SANITIZER_RUNS:-asan tsan}"
        ;;
    sanitize)
        install_packages
        sanitizer_runs "${MARVISTREL_SANITIZER_RUNS:-asan tsan}"
        ;;
    *)
        echo "usage: $0 [test|sanitize]" >&2
        exit 2
        ;;
esac
