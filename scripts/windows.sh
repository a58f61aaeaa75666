#!/usr/bin/env bash
# Builds Jettora for 64-bit Windows, cross-compiled with Debian's MinGW-w64:
#
#   build-win/jettora-2.0-win64.zip    the program, ready to run unpacked
#   build-win/jettora-2.0-setup.exe    its installer (NSIS)
#
# Qt and libjpeg-turbo for Windows are built from Debian's own source
# packages, the very versions the Linux build uses, once per machine into
# JETTORA_CACHE (~/.cache/jettora if not set), and reused while the versions
# and the compiler stay the same. That first build takes its time (about 25
# minutes on two cores); later runs take seconds.
#
# Sourced by the tests for its variables and functions; run, it builds.
set -euo pipefail

WinRoot="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WinJobs="${JETTORA_JOBS:-$(nproc)}"
WinCache="${JETTORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/jettora}"
WinBuild="$WinRoot/build-win"
WinToolchain="$WinRoot/cmake/mingw-w64-x86_64.cmake"
WinTriplet=x86_64-w64-mingw32
# The source packages the Windows build is made of: the versions Debian 12
# ships, which the Linux build links.
QtSource=qt6-base=6.4.2+dfsg-10
JpegSource=libjpeg-turbo=1:2.1.5-2
Version="$(sed -n 's/^project(Jettora VERSION \([0-9.]*\).*/\1/p' "$WinRoot/CMakeLists.txt")"
WinZip="$WinBuild/jettora-$Version-win64.zip"
WinSetup="$WinBuild/jettora-$Version-setup.exe"

win_say() {
    echo "windows.sh: $*" >&2
}

win_die() {
    win_say "$*"
    exit 1
}

# The cache's folders for one set of versions: a new compiler or a new source
# version builds into a new folder, and the old one is left for the user to
# remove.
win_prefixes() {
    local Compiler
    Compiler="$("$WinTriplet-g++-posix" -dumpfullversion)"
    local Key="gcc$Compiler"
    WinQt="$WinCache/win64/qt6-base-${QtSource#*=}-$Key"
    WinJpeg="$WinCache/win64/libjpeg-turbo-${JpegSource#*=}-$Key"
    WinQt="${WinQt//:/_}"
    WinJpeg="${WinJpeg//:/_}"
}

# apt-get and apt-cache with a source list of our own, in the cache: the
# system's apt configuration is neither read for sources nor changed.
win_apt() {
    local Tool="$1"
    shift
    "$Tool" -o Dir::Etc::SourceList="$WinCache/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
        -o Dir::State::Lists="$WinCache/apt/lists" -o Dir::Cache="$WinCache/apt/cache" \
        -o Debug::NoLocking=1 -o APT::Sandbox::User=root "$@"
}

# win_fetch_source PACKAGE=VERSION: unpacks Debian's source of that version,
# its patches applied, into the cache; prints the folder.
win_fetch_source() {
    local Name="${1%%=*}" Wanted="${1#*=}"
    local Folder="$WinCache/src/$Name-${Wanted//:/_}"
    if [[ -f "$Folder/.unpacked" ]]; then
        echo "$Folder"
        return
    fi
    mkdir -p "$WinCache/apt/lists/partial" "$WinCache/apt/cache/archives/partial" "$WinCache/src"
    if [[ ! -f "$WinCache/apt/sources.list" ]]; then
        local Keyring=/usr/share/keyrings/debian-archive-keyring.gpg Suite
        for Suite in "debian bookworm" "debian bookworm-updates" "debian-security bookworm-security"; do
            echo "deb-src [signed-by=$Keyring] http://deb.debian.org/${Suite% *} ${Suite#* } main"
        done >"$WinCache/apt/sources.list"
        win_apt apt-get -qq update >&2
    fi
    local Download="$WinCache/src/download"
    rm -rf "$Download" "$Folder"
    mkdir -p "$Download"
    (cd "$Download" && win_apt apt-get -qq source --download-only "$1") >&2 \
        || win_die "cannot fetch the source package $1"
    dpkg-source --no-check -x "$Download"/*.dsc "$Folder" >/dev/null \
        || win_die "cannot unpack the source package $1"
    rm -rf "$Download"
    touch "$Folder/.unpacked"
    echo "$Folder"
}

# win_cmake_package PREFIX SOURCE=VERSION NAME HOW_LONG [CMAKE_ARGS...]:
# builds a CMake project of Debian's sources for Windows and installs it
# into PREFIX, once.
win_cmake_package() {
    local Prefix="$1" Package="$2" Name="$3" HowLong="$4" Source
    shift 4
    [[ -f "$Prefix/.built" ]] && return
    Source="$(win_fetch_source "$Package")"
    win_say "building $Name for Windows into $Prefix (once; $HowLong; log in $Prefix.log)"
    rm -rf "$Prefix" "$Prefix.build"
    mkdir -p "$WinCache/win64"
    cmake -S "$Source" -B "$Prefix.build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$WinToolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$Prefix" "$@" >"$Prefix.log" 2>&1 \
        && cmake --build "$Prefix.build" -j"$WinJobs" >>"$Prefix.log" 2>&1 \
        && cmake --install "$Prefix.build" >>"$Prefix.log" 2>&1 \
        || win_die "$Name did not build; see $Prefix.log"
    rm -rf "$Prefix.build"
    touch "$Prefix/.built"
}

win_build_jpeg() {
    win_cmake_package "$WinJpeg" "$JpegSource" libjpeg-turbo "a few seconds" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
}

# Core, Gui and Widgets with the windows platform plugin and the
# windowsvista style; nothing else of qtbase. Debian's source drops
# src/3rdparty/wintab, so no tablet events. pkg-config would find the host's
# libraries, and the 3rdparty copies are what a Windows build uses.
QtFeaturesOff=(dbus sql network printsupport testlib concurrent xml tabletevent pkg_config zstd
    androiddeployqt jpeg gif sql_sqlite system_zlib system_png system_pcre2 system_harfbuzz
    system_freetype system_doubleconversion system_libb2)

win_build_qt() {
    local Off Features=()
    for Off in "${QtFeaturesOff[@]}"; do
        Features+=("-DFEATURE_$Off=OFF")
    done
    # OpenGL stays dynamic: turning it off breaks qwindowswindow.cpp in 6.4.2.
    win_cmake_package "$WinQt" "$QtSource" Qt "about 25 minutes on two cores" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DINPUT_opengl=dynamic "${Features[@]}"
}

win_dependencies() {
    win_prefixes
    win_build_jpeg
    win_build_qt
}

# The program from the same sources and CMakeLists as on Linux, and the
# label renderer the Wine check reads the average with.
win_build_program() {
    win_configure "$WinBuild/build" -DJETTORA_BENCH=OFF -DJETTORA_WINE_CHECKS=ON
    cmake --build "$WinBuild/build" -j"$WinJobs"
}

# win_configure DIR [CMAKE_ARGS...]: a Windows build of the tree in DIR.
win_configure() {
    local Dir="$1"
    shift
    mkdir -p "$Dir"
    cmake -S "$WinRoot" -B "$Dir" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$WinToolchain" -DCMAKE_BUILD_TYPE=Release \
        -DJETTORA_WIN_PREFIXES="$WinQt;$WinJpeg" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        "$@" >"$Dir/configure.log" 2>&1 \
        || { cat "$Dir/configure.log" >&2; win_die "the Windows build in $Dir did not configure"; }
}

# The files of the unpacked program, as they go into the zip and the
# installer: the program, Qt's three libraries with the windows platform
# plugin and the windowsvista style, the MinGW runtime they were built
# against, and the licences of all that is shipped.
WinStage="$WinBuild/jettora-$Version"

# win_runtime DIR: what a program built against this Qt needs beside it.
win_runtime() {
    local Dir="$1" Runtime=/usr/lib/gcc/$WinTriplet/$("$WinTriplet-g++-posix" -dumpversion)
    mkdir -p "$Dir/platforms" "$Dir/styles"
    install -m 0644 "$WinQt"/bin/Qt6{Core,Gui,Widgets}.dll "$Dir/"
    install -m 0644 "$WinQt/plugins/platforms/qwindows.dll" "$Dir/platforms/"
    install -m 0644 "$WinQt/plugins/styles/qwindowsvistastyle.dll" "$Dir/styles/"
    install -m 0644 "$Runtime/libstdc++-6.dll" "$Runtime/libgcc_s_seh-1.dll" \
        "/usr/$WinTriplet/lib/libwinpthread-1.dll" "$Dir/"
    # Qt looks for its plugins beside the program, and nowhere else.
    printf '[Paths]\nPrefix = .\nPlugins = .\n' >"$Dir/qt.conf"
}

# win_strip DIR: the debug sections and symbols out of every program and
# library in DIR, more than half of their size; the unstripped program stays
# in the build folder, Qt's in the cache.
win_strip() {
    find "$1" -type f \( -name '*.exe' -o -name '*.dll' \) -exec "$WinTriplet-strip" --strip-all {} +
}

# The note on the corresponding source of the LGPL Qt build that is shipped.
win_qt_source_note() {
    cat <<EOF
Jettora for Windows ships Qt ${QtSource#*=} (its Core, Gui and Widgets
libraries, the "windows" platform plugin and the "windowsvista" style),
under the GNU Lesser General Public License version 3 (Qt-LGPL-3.0.txt).

The corresponding source is Debian's source package qt6-base, version
${QtSource#*=} (Debian 12 "bookworm"), unchanged: its original tarball
with Debian's patches applied. Jettora's build fetches it with

    apt-get source $QtSource

from Debian's archive (whose snapshot archive keeps every version Debian
ever shipped), and builds it with Debian's MinGW-w64 cross
compiler (x86_64-w64-mingw32-g++-posix) for Windows, a Release build with
OpenGL dynamic and these features off:

    ${QtFeaturesOff[*]}

scripts/windows.sh in Jettora's source holds the exact commands. The
libraries are separate DLLs beside jettora.exe, so a build of your own of
the same Qt version can take their place.
EOF
}

win_stage() {
    rm -rf "$WinStage"
    mkdir -p "$WinStage/licenses"
    install -m 0644 "$WinBuild/build/src/jettora.exe" "$WinStage/"
    win_runtime "$WinStage"
    win_strip "$WinStage"
    install -m 0644 "$WinRoot/LICENSE" "$WinStage/licenses/Jettora.txt"
    local Qt Jpeg
    Qt="$(win_fetch_source "$QtSource")"
    Jpeg="$(win_fetch_source "$JpegSource")"
    install -m 0644 "$Qt/LICENSES/LGPL-3.0-only.txt" "$WinStage/licenses/Qt-LGPL-3.0.txt"
    install -m 0644 "$Qt/LICENSES/GPL-3.0-only.txt" "$WinStage/licenses/Qt-GPL-3.0.txt"
    install -m 0644 "$Qt/debian/copyright" "$WinStage/licenses/Qt-copyright.txt"
    win_qt_source_note >"$WinStage/licenses/Qt-source.txt"
    install -m 0644 "$Jpeg/LICENSE.md" "$WinStage/licenses/libjpeg-turbo.md"
    install -m 0644 "$Jpeg/README.ijg" "$WinStage/licenses/libjpeg-turbo-README.ijg.txt"
    install -m 0644 /usr/share/doc/gcc-mingw-w64-base/copyright "$WinStage/licenses/MinGW-gcc-runtime.txt"
    install -m 0644 /usr/share/doc/mingw-w64-common/copyright "$WinStage/licenses/MinGW-w64.txt"
}

win_zip() {
    rm -f "$WinZip"
    (cd "$WinBuild" && zip -q -r -X "$WinZip" "$(basename "$WinStage")")
}

# The installer's lists of what it puts down and what its uninstaller takes
# away: exactly the staged files, so that an uninstall removes nothing else
# from a folder the user chose; then the folders.
win_installer_lists() {
    local File Folder
    : >"$WinBuild/install-files.nsh"
    : >"$WinBuild/uninstall-files.nsh"
    while IFS= read -r Folder; do
        echo "SetOutPath \"\$INSTDIR${Folder:+\\${Folder//\//\\}}\"" >>"$WinBuild/install-files.nsh"
        for File in "$WinStage/${Folder:+$Folder/}"*; do
            [[ -f "$File" ]] || continue
            echo "File \"${File}\"" >>"$WinBuild/install-files.nsh"
            File="${File#"$WinStage/"}"
            echo "Delete \"\$INSTDIR\\${File//\//\\}\"" >>"$WinBuild/uninstall-files.nsh"
        done
    done < <(cd "$WinStage" && find . -type d | sed 's|^\./\?||' | sort)
    # Deepest folders first; a folder the user put files of their own in
    # stays.
    (cd "$WinStage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while IFS= read -r Folder; do
        echo "RMDir \"\$INSTDIR\\${Folder//\//\\}\""
    done >"$WinBuild/uninstall-folders.nsh"
}

# The icon the installer and the uninstaller show.
WinIcon="$WinBuild/build/src/jettora.ico"

# The uninstaller first, from a run of its own for its own version
# resource, then the installer that puts it down with the staged files.
win_installer() {
    win_installer_lists
    rm -f "$WinSetup" "$WinBuild/Uninstall.exe"
    local Nsis=(makensis -V2 -DVERSION="$Version" -DLISTS="$WinBuild" -DICON="$WinIcon" -DLICENSE="$WinRoot/LICENSE")
    "${Nsis[@]}" -DUNINSTALLER_OUT="$WinBuild/Uninstall.exe" "$WinRoot/windows/jettora.nsi" \
        && rm -f "$WinBuild/Uninstall.exe.maker.exe" \
        || win_die "makensis did not make the uninstaller"
    local SizeKb
    SizeKb="$(du -sk "$WinStage" "$WinBuild/Uninstall.exe" | awk '{ Sum += $1 } END { print Sum }')"
    "${Nsis[@]}" -DUNINSTALLER="$WinBuild/Uninstall.exe" -DOUTFILE="$WinSetup" -DSIZE_KB="$SizeKb" \
        "$WinRoot/windows/jettora.nsi" \
        || win_die "makensis did not make the installer"
}

main() {
    "$WinRoot/scripts/setup.sh" windows
    win_dependencies
    mkdir -p "$WinBuild"
    win_build_program
    win_stage
    win_zip
    win_installer
    win_say "made $WinZip and $WinSetup"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    main "$@"
fi
