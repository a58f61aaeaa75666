#!/usr/bin/env bash
# Installed into a fresh prefix, the program, its desktop entry, its icons,
# its AppStream metadata and its manual page land where a desktop, a software
# centre and man look for them, and the entry is one a desktop accepts.
#   install.sh BUILD_DIR
set -euo pipefail

Build="${1:?usage: install.sh BUILD_DIR}"
Prefix="$(mktemp -d "${TMPDIR:-/tmp}/jettora-install.XXXXXX")"
trap 'rm -rf "$Prefix"' EXIT
Failures=0

fail() {
    echo "FAIL: $*" >&2
    Failures=$((Failures + 1))
}

cmake --install "$Build" --prefix "$Prefix" >"$Prefix.log" 2>&1 \
    || { cat "$Prefix.log" >&2; rm -f "$Prefix.log"; echo "FAIL: cmake --install failed" >&2; exit 1; }
rm -f "$Prefix.log"

Binary="$Prefix/bin/jettora"
# The entry is named by the program's AppStream id, which the metadata carries.
Id=example.jettora.jettora
Entry="$Prefix/share/applications/$Id.desktop"
Metainfo="$Prefix/share/metainfo/$Id.metainfo.xml"
Manual="$Prefix/share/man/man1/jettora.1"

[[ -f "$Binary" && -x "$Binary" ]] || fail "no executable $Binary"
# The installed copy is the program itself: without a display it says so in
# its own words.
if [[ -x "$Binary" ]]; then
    Said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$Binary" 2>&1 </dev/null)" && Status=0 || Status=$?
    ((Status == 1)) || fail "the installed program exited with $Status without a display, expected 1"
    [[ "$Said" == "jettora: cannot open a display;"* ]] || fail "the installed program said: $Said"
    Said="$(env -u DISPLAY "$Binary" --version 2>&1 </dev/null)" || fail "the installed program's --version failed"
    [[ "$Said" == "jettora $(sed -n 's/^project(Jettora VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")" ]] \
        || fail "the installed program's --version said: $Said"
fi

if [[ -f "$Entry" ]]; then
    desktop-file-validate "$Entry" >&2 || fail "desktop-file-validate rejects $Entry"
    # A menu shows, starts and draws the program by these; a launcher sends
    # the start-up id the program answers only with StartupNotify.
    for Line in 'Name=Jettora' 'Exec=jettora' 'Icon=jettora' 'Type=Application' \
        'StartupWMClass=jettora' 'StartupNotify=true'; do
        grep -qxF "$Line" "$Entry" || fail "$Entry lacks the line $Line"
    done
else
    fail "no desktop entry $Entry"
fi

if [[ -f "$Metainfo" ]]; then
    grep -qF "<id>$Id</id>" "$Metainfo" || fail "$Metainfo does not carry the id $Id"
    # Software centres show who made it, under AppStream 1.0 and before,
    # and what the newest release brought.
    Said="$(python3 - "$Metainfo" <<'PY'
import sys
import xml.etree.ElementTree as ET
Root = ET.parse(sys.argv[1]).getroot()
def Text(Path):
    Found = Root.find(Path)
    return "".join(Found.itertext()).strip() if Found is not None else ""
if not Text("developer/name"):
    print("no developer name")
if Text("developer_name") != Text("developer/name"):
    print("developer_name is not the developer's name")
Newest = Root.find("releases/release")
if Newest is None or not "".join(Newest.find("description").itertext() if Newest.find("description") is not None else []).strip():
    print("the newest release has no description")
PY
)"
    [[ -z "$Said" ]] || fail "$Metainfo: $Said"
else
    fail "no AppStream metadata $Metainfo"
fi
[[ -f "$Manual" ]] || fail "no manual page $Manual"

source "$(dirname "${BASH_SOURCE[0]}")/icons.sh"
check_icons "$Prefix/share/icons/hicolor" "$Entry"

((Failures == 0)) || exit 1
echo "install: passed"
