#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds the program into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libfontconfig-dev libxcb-shm0-dev libxcb-randr0-dev
    libgtest-dev libbenchmark-dev
    fonts-liberation fonts-dejavu-core qt6-translations-l10n
    xvfb xauth xdotool x11-utils x11-xserver-utils xclip imagemagick openbox
    desktop-file-utils appstream dpkg-dev lintian man-db
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-dbus python3-gi procps
    sway xwayland wayvnc pipewire xdg-desktop-portal xdg-desktop-portal-wlr
    xdg-desktop-portal-gtk grim slurp wl-clipboard qt6-wayland
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng python3-speechd locales
    gnome-shell mutter xdg-desktop-portal-gnome gir1.2-gtk-3.0
    kwin-wayland xdg-desktop-portal-kde kwin-style-breeze qtwayland5 plasma-workspace
    qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-org-kde-kirigami2
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The screen reader's walk (tests/e2e/test_orca_speech.sh) hears Orca in Russian, as a user of a
# Russian program does.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi

# Builds of other checkouts (CI's clean clones) share their compiled files through ccache.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1  # the same file in any clone
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
cmake --build build
