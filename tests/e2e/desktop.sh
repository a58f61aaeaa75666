#!/usr/bin/env bash
# On X11 the window tells the desktop it belongs to the program's desktop
# entry: its class is the entry's StartupWMClass, its icon every size the
# program ships, pixel for pixel, or the icon theme's icon of the entry's
# Icon name where the theme has one, and a launcher's start-up notification
# is answered. wayland.sh checks the app id on sway.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
Id=example.jettora.jettora
Entry="$Root/desktop/$Id.desktop"
# key NAME: the value of the entry's line NAME=.
key() {
    sed -n "s/^$1=//p" "$Entry"
}
Class="$(key StartupWMClass)"
IconName="$(key Icon)"
[[ -n "$Class" && -n "$IconName" ]] || e2e_fail "$Entry names no StartupWMClass or no Icon"

# run NAME DATA_HOME [NAME=VALUE...]: starts the program with no icon theme
# but what DATA_HOME holds, and saves its WM_CLASS and _NET_WM_ICON in
# NAME.class and NAME.icon.
run() {
    local Name="$1" Home="$2" Wid
    shift 2
    mkdir -p "$Home" "$E2E_TMP/no-data"
    e2e_start_app XDG_DATA_HOME="$Home" XDG_DATA_DIRS="$E2E_TMP/no-data" "$@"
    Wid="$(e2e_wait_window "$Title")"
    xprop -id "$Wid" WM_CLASS >"$E2E_TMP/$Name.class"
    # The icon follows the window's first paint.
    has_icon() {
        xprop -len 100000000 -id "$Wid" -notype 32c _NET_WM_ICON >"$E2E_TMP/$Name.icon"
        grep -q '=' "$E2E_TMP/$Name.icon"
    }
    e2e_poll 5 has_icon || e2e_fail "the window has no icon: $(cat "$E2E_TMP/$Name.icon")"
    timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
    xdotool key alt+F4
    e2e_wait_app_exit
    ((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
}

e2e_start_x

# From the build tree, with no icon theme that knows it: the icons compiled
# in, as desktop/icons/ holds them. A launcher's start-up notification is
# taken back once the window shows (the message itself carries the id).
StartupId="jettora-e2e-$$_TIME0"
stdbuf -oL xev -root -event property >"$E2E_TMP/root-events.log" 2>&1 &
XevPid=$!
# xev listens once it sees a change of its own on the root window.
xev_listens() {
    xprop -root -f _JETTORA_E2E 8s -set _JETTORA_E2E ready
    grep -q _JETTORA_E2E "$E2E_TMP/root-events.log"
}
e2e_poll 5 xev_listens || e2e_fail "xev does not listen on the root window"
run compiled-in "$E2E_TMP/empty-home" DESKTOP_STARTUP_ID="$StartupId"
e2e_stop "$XevPid"

Said="$(cat "$E2E_TMP/compiled-in.class")"
[[ "$Said" == "WM_CLASS(STRING) = \"jettora\", \"$Class\"" ]] \
    || e2e_fail "the window's class is not the entry's StartupWMClass $Class: $Said"
Sizes="$("$Root/tests/e2e/window_icon.py" "$E2E_TMP/compiled-in.icon" | sort -n | tr '\n' ' ')"
[[ "$Sizes" == "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ]] \
    || e2e_fail "the window's icon has the sizes $Sizes"
"$Root/tests/e2e/window_icon.py" "$E2E_TMP/compiled-in.icon" "$Root"/desktop/icons/*x*/"$IconName.png" >/dev/null \
    || e2e_fail "the window's icon is not the one desktop/icons/ holds"
grep -q '_NET_STARTUP_INFO_BEGIN' "$E2E_TMP/root-events.log" \
    || e2e_fail "the program did not answer the start-up notification"

# An icon theme that has the entry's icon wins: here one size of it, a flat
# colour no icon of the program's has.
Theme="$E2E_TMP/theme-home/icons/hicolor"
mkdir -p "$Theme/48x48/apps"
printf '%s\n' '[Icon Theme]' 'Name=Hicolor' 'Directories=48x48/apps' '' \
    '[48x48/apps]' 'Size=48' 'Context=Applications' 'Type=Fixed' >"$Theme/index.theme"
convert -size 48x48 xc:'#FF00FF' "PNG32:$Theme/48x48/apps/$IconName.png"
run themed "$E2E_TMP/theme-home"
Sizes="$("$Root/tests/e2e/window_icon.py" "$E2E_TMP/themed.icon" | tr '\n' ' ')"
[[ "$Sizes" == "48x48 " ]] || e2e_fail "with a theme's icon the window's icon has the sizes $Sizes"
"$Root/tests/e2e/window_icon.py" "$E2E_TMP/themed.icon" "$Theme/48x48/apps/$IconName.png" >/dev/null \
    || e2e_fail "the window's icon is not the icon theme's"
e2e_log "passed"
