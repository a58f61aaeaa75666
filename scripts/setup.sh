#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Jettora
# need. Only what is missing is installed, so a machine that has everything
# gets through in a moment without touching the network. A busy apt is
# waited for (scripts/apt.sh).
set -euo pipefail

# What building and running the program need (scripts/run.sh), and no more:
# the build's tools and the development files of what it links, the
# layout's font, the opener of the footer's web page and Qt's Wayland
# plugin.
RUN_PACKAGES=(
    build-essential cmake pkg-config
    # qt6-base-dev already depends on the OpenGL and Vulkan headers that
    # Qt6Gui's CMake package looks for; libgl-dev is named so that a
    # trimmed-down Qt package cannot leave find_package(Qt6) failing.
    qt6-base-dev libgl-dev
    libjpeg-dev
    # The X protocol's event layouts, for a window destroyed by another
    # client; the Wayland client library, to ask the compositor whether it
    # draws window frames.
    libxcb1-dev libwayland-dev
    fonts-dejavu-core xdg-utils qt6-wayland
)

# What the tests need besides (scripts/test.sh).
PACKAGES=(
    # The benchmark's outside watcher (bench/X11Watch.cpp): what is drawn,
    # the requests a client sends, and a mouse of its own.
    libxcb-damage0-dev libxcb-record0-dev libxcb-xtest0-dev
    libgtest-dev googletest
    xvfb openbox xdotool imagemagick x11-utils
    # A dark palette for the end-to-end checks (GTK's Adwaita dark through
    # Qt's gtk3 theme), and xrdb to set a screen's density.
    qt6-gtk-platformtheme gnome-themes-extra x11-xserver-utils
    desktop-file-utils
    # The Wayland end-to-end checks: a headless sway run as a user of their
    # own, an input client built with wayland-scanner, screenshots by grim.
    sway grim libwayland-bin libxkbcommon-dev xkb-data
    jq passwd util-linux
    # The accessibility tests: Qt's private headers to turn its accessibility
    # on under the offscreen platform, and for the real program a session
    # bus, the AT-SPI bus and registry, and a Python client over libatspi.
    qt6-base-private-dev
    dbus dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
    # What a blind user hears: the screen reader itself, and the speech
    # server it talks to, whose dummy output module the check speaks into so
    # that what Orca says is read from Orca's own log, with no sound device.
    orca speech-dispatcher
    # The fuzzers need clang's libFuzzer runtime, which is in libclang-rt.
    clang libclang-rt-14-dev
    # The Debian package (scripts/package.sh) and its checks: lintian,
    # AppStream's validator, man for the manual page, readelf from binutils;
    # qt6-wayland is there to say which package ships Qt's Wayland plugin.
    debhelper dpkg-dev lintian appstream man-db binutils qt6-wayland
    # The icon checks read PNGs and draw the scalable icon as GTK desktops
    # do, through GdkPixbuf and its librsvg loader, from Python.
    python3-gi gir1.2-gdkpixbuf-2.0 librsvg2-common
    # The package is built once more in a clean Debian 12 of its own
    # (tests/package/chroot.sh), from its Build-Depends alone.
    debootstrap
)

# The Windows build (scripts/windows.sh) and its check under Wine: the MinGW
# cross compilers, NASM for libjpeg-turbo's SIMD code, Ninja, the host's Qt
# tools that Qt for Windows is built with, dpkg-source to unpack Debian's
# sources, zip and NSIS for the two files it makes, Wine with its fonts, and
# pefile, with which the check reads the manifest and version resources.
WINDOWS_PACKAGES=(
    cmake ninja-build dpkg-dev debian-archive-keyring
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nasm
    qt6-base-dev qt6-base-dev-tools
    zip nsis
    wine wine64 fonts-wine xvfb openbox xdotool imagemagick x11-utils
    python3-pefile
)

source "$(dirname "${BASH_SOURCE[0]}")/apt.sh"

die() {
    echo "setup.sh: $*" >&2
    exit 1
}

missing_packages() {
    local Package
    for Package in "${PACKAGES[@]}"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$Package" 2>/dev/null)" != installed ]]; then
            echo "$Package"
        fi
    done
}

main() {
    # "run", what building and running the program need; with no argument,
    # that and what testing on Linux needs; "windows", what the Windows build
    # and its check under Wine need; "all", all of it, as every test needs.
    case "${1:-}" in
        run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
        "") PACKAGES+=("${RUN_PACKAGES[@]}") ;;
        windows) PACKAGES=("${WINDOWS_PACKAGES[@]}") ;;
        all) PACKAGES+=("${RUN_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}") ;;
        *) die "usage: setup.sh [run|windows|all]" ;;
    esac
    command -v dpkg-query >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1 \
        || die "this needs a Debian system with apt-get (Debian 12 is what Jettora is built on)"

    local Missing
    mapfile -t Missing < <(missing_packages)
    if [[ ${#Missing[@]} -eq 0 ]]; then
        return 0
    fi

    echo "setup.sh: installing ${Missing[*]}" >&2
    apt_get update
    apt_get install -y --no-install-recommends "${Missing[@]}"

    mapfile -t Missing < <(missing_packages)
    [[ ${#Missing[@]} -eq 0 ]] || die "still missing after apt-get install: ${Missing[*]}"
}

main "$@"
