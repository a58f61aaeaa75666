#!/usr/bin/env bash
# The Debian package built from the tree, from its Build-Depends alone,
# holds the program and everything a desktop and a software centre need,
# depends on every library the program links, passes lintian and
# AppStream's checks, and its program, unpacked into a scratch directory,
# opens and paints its window. The package is never installed into this
# machine's system.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$Root/tests/e2e/lib.sh"
Failures=0

fail() {
    echo "FAIL: $*" >&2
    Failures=$((Failures + 1))
}

# As root, scripts/package.sh builds it in a clean Debian 12 that holds only
# what debian/control names; otherwise here, where more may be installed.
if ((EUID == 0)); then
    Deb="$("$Root/tests/package/clean_build.sh" "$E2E_TMP/deb")" || e2e_fail "the package did not build in a clean Debian 12"
else
    e2e_log "not root: the package is built on this machine, not in a clean Debian 12"
    Deb="$("$Root/scripts/package.sh" "$E2E_TMP/deb")" || e2e_fail "scripts/package.sh failed"
fi
Version="$(sed -n 's/^project(Jettora VERSION \([0-9.]*\).*/\1/p' "$Root/CMakeLists.txt")"
Arch="$(dpkg --print-architecture)"
[[ "$(basename "$Deb")" == "jettora_${Version}_$Arch.deb" ]] \
    || e2e_fail "the package is $(basename "$Deb"), expected jettora_${Version}_$Arch.deb"
e2e_log "built $Deb"

field() {
    dpkg-deb -f "$Deb" "$1"
}
[[ "$(field Package)" == jettora ]] || fail "the package is named '$(field Package)'"
[[ "$(field Version)" == "$Version" ]] || fail "the package is at version '$(field Version)', the project at $Version"

# --- What lands where.
Id=example.jettora.jettora
Listing="$(dpkg-deb -c "$Deb")"
# mode PATH, with the path as dpkg-deb lists it.
Expected=(
    "-rwxr-xr-x ./usr/bin/jettora"
    "-rw-r--r-- ./usr/share/applications/$Id.desktop"
    "-rw-r--r-- ./usr/share/metainfo/$Id.metainfo.xml"
    "-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/24x24/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/jettora.png"
    "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/jettora.svg"
    "-rw-r--r-- ./usr/share/man/man1/jettora.1.gz"
    "-rw-r--r-- ./usr/share/doc/jettora/copyright"
    "-rw-r--r-- ./usr/share/doc/jettora/changelog.gz"
)
for Entry in "${Expected[@]}"; do
    Mode="${Entry%% *}"
    Path="${Entry#* }"
    Line="$(awk -v P="$Path" '$6 == P' <<<"$Listing")"
    if [[ -z "$Line" ]]; then
        fail "the package has no $Path"
    elif [[ "${Line%% *}" != "$Mode" ]]; then
        fail "$Path is ${Line%% *}, expected $Mode"
    fi
done

Unpacked="$E2E_TMP/root"
dpkg-deb -x "$Deb" "$Unpacked"
Binary="$Unpacked/usr/bin/jettora"

# --- Dependencies. Every library the program names as needed comes from a
# package that Depends lists (what those libraries need in turn is their
# packages' own business), and so do the platform plugins Qt loads at run
# time, which no library names: X11 is a dependency, Wayland a
# recommendation.
# names FIELD: the package names a relation field lists, one a line.
names() {
    { field "$1" || true; } | tr ',|' '\n' | sed -e 's/^[[:space:]]*//' -e 's/[[:space:](:].*//' | grep -v '^$' || true
}
Depends="$(names Depends)"
Recommends="$(names Recommends)"

# owner PATH: the package that installed PATH, which on a merged /usr may be
# registered under /usr or without it.
owner() {
    local Path="$1" Candidate Package
    for Candidate in "$Path" "${Path#/usr}" "/usr$Path" "$(readlink -f "$Path")"; do
        Package="$(dpkg -S "$Candidate" 2>/dev/null | head -n 1 | sed 's/[:,].*//')"
        [[ -n "$Package" ]] && { echo "$Package"; return 0; }
    done
    return 1
}

Linked="$(ldd "$Binary")"
Needed="$(readelf -d "$Binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[[ -n "$Needed" ]] || fail "readelf finds no needed libraries in $Binary"
for Library in $Needed; do
    Path="$(awk -v L="$Library" '$1 == L && $2 == "=>" { print $3 }' <<<"$Linked")"
    if [[ -z "$Path" || "$Path" == "not" ]]; then
        fail "ldd does not find $Library"
        continue
    fi
    Package="$(owner "$Path")" || { fail "no package owns $Path ($Library)"; continue; }
    grep -qxF "$Package" <<<"$Depends" || fail "$Library comes from $Package, which Depends lacks: $(field Depends)"
done
plugin_package() {
    dpkg -S "*/qt6/plugins/platforms/$1" 2>/dev/null | head -n 1 | sed 's/[:,].*//'
}
Xcb="$(plugin_package libqxcb.so)"
if [[ -z "$Xcb" ]]; then
    fail "no installed package ships Qt's X11 platform plugin"
else
    grep -qxF "$Xcb" <<<"$Depends" || fail "Qt's X11 platform plugin comes from $Xcb, which Depends lacks"
fi
Wayland="$(plugin_package libqwayland-generic.so)"
if [[ -z "$Wayland" ]]; then
    fail "no installed package ships Qt's Wayland platform plugin"
else
    grep -qxF "$Wayland" <<<"$Recommends" || fail "Qt's Wayland platform plugin comes from $Wayland, which Recommends lacks"
fi
# Qt's private API has no stable ABI: a program that used it would have to
# pin the exact Qt it was built against (Debian's Qt provides it as
# qt6-base-abi), and the next Qt update of the release would hold the
# package back or remove it. The program uses none of it.
if readelf -V "$Binary" | grep -q 'Name: Qt_6_PRIVATE_API'; then
    fail "the program needs Qt's private API (Qt_6_PRIVATE_API)"
fi
if grep -qxF qt6-base-abi <<<"$Depends"; then
    fail "Depends pins Qt's private ABI: $(field Depends)"
fi
for Package in fonts-dejavu-core xdg-utils; do
    grep -qxF "$Package" <<<"$Depends" || fail "Depends lacks $Package: $(field Depends)"
done

# --- lintian: any error or warning fails; informational tags may stay.
if ! Said="$(lintian --fail-on error,warning "$Deb" 2>&1)"; then
    fail "lintian rejects the package:"
    grep -v 'root privileges' <<<"$Said" >&2 || true
fi

# --- AppStream: the metadata and the desktop entry it launches, as
# installed. A warning fails validation as an error does.
if ! Said="$(appstreamcli validate-tree --no-net "$Unpacked" 2>&1)"; then
    fail "appstreamcli rejects the installed metadata:"
    echo "$Said" >&2
fi
grep -qF "<launchable type=\"desktop-id\">$Id.desktop</launchable>" "$Unpacked/usr/share/metainfo/$Id.metainfo.xml" \
    || fail "the metadata does not launch $Id.desktop"
if ! Said="$(desktop-file-validate "$Unpacked/usr/share/applications/$Id.desktop" 2>&1)"; then
    fail "desktop-file-validate rejects $Id.desktop:"
    echo "$Said" >&2
fi

# --- The icons, as a desktop finds them installed.
source "$Root/tests/install/icons.sh"
check_icons "$Unpacked/usr/share/icons/hicolor" "$Unpacked/usr/share/applications/$Id.desktop"

# --- The manual page renders without a warning.
Said="$(MANWIDTH=80 man --warnings -l "$Unpacked/usr/share/man/man1/jettora.1.gz" 2>&1 >"$E2E_TMP/man.txt")" \
    || fail "man cannot render jettora.1"
[[ -z "$Said" ]] || fail "man warns about jettora.1: $Said"
grep -q '^EXIT STATUS' "$E2E_TMP/man.txt" || fail "the manual page has no EXIT STATUS section"

# --- The unpacked program paints its window: nozzle 1 idle (tan) inside
# its black outline, at its place in the layout.
e2e_start_x
e2e_start_app "$Binary"
Wid="$(e2e_wait_window '^Jettora  Version 2\.0$')"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the unpacked program's window is not maximised"
read -r X Y < <(e2e_client_origin "$Wid")
painted() {
    e2e_shot painted.png
    e2e_color_near "$(e2e_pixel painted.png $((X + 220)) $((Y + 148)))" 206,177,77 4 \
        && e2e_color_near "$(e2e_pixel painted.png $((X + 216)) $((Y + 148)))" 0,0,0 24
}
e2e_poll "$E2E_TIMEOUT" painted || fail "the unpacked program did not paint nozzle 1 (see painted.png)"
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || fail "the unpacked program exited with status $E2E_APP_STATUS"

((Failures == 0)) || e2e_fail "$Failures of the package's checks failed"
e2e_log "package: passed"
