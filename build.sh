#!/usr/bin/env bash
# ./build.sh        build the Release VST3 and install it into ~/.vst3
# ./build.sh test   build everything and run the whole test suite (GUI tests under Xvfb)
# Both do all set-up on a fresh Debian 12 machine (as root, or with sudo): packages, JUCE, configure.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${MARVISTREL_BUILD_DIR:-$here/build}"
mode="${1:-install}"

packages=(cmake ninja-build g++ pkg-config ccache dpkg-dev
    libasound2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libxi-dev libxcomposite-dev libxrender-dev libgl-dev
    libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xsettingsd)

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

jobs=$(nproc)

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
        ;;
    *)
        echo "usage: $0 [test]" >&2
        exit 2
        ;;
esac
