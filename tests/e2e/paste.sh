#!/usr/bin/env bash
# A paste into the text box with nothing on the clipboard leaves the
# program running and the text as it was, whichever way the user asks for
# it: Ctrl+V, Shift+Insert, the middle button, the context menu's Paste. On
# X11 (no client owns the clipboard), or with "wayland" on a headless sway
# (nothing was ever copied).
set -euo pipefail
Here="$(dirname "${BASH_SOURCE[0]}")"
source "$Here/lib.sh"

if [[ "${1:-}" == wayland ]]; then
    source "$Here/sway.sh"
    e2e_start_sway
    e2e_start_input
    e2e_start_app QT_QPA_PLATFORM=wayland
    placed() {
        local Name
        read -r X Y _ _ Name < <(e2e_sway_window "$E2E_APP_PID") && [[ "$Name" == "$TitleText" ]]
    }
    e2e_poll "$E2E_TIMEOUT" placed || e2e_fail "the window was not placed"
    shot() { e2e_wl_shot "$1.ppm"; }
    key() { e2e_input key "$1"; }
    # grim draws the pointer into the shots: it is moved away after each click.
    click() { e2e_input move "$1" "$2" && e2e_input click "$3" && e2e_input move 1500 700; }
    Ext=ppm
else
    e2e_start_x
    e2e_start_app
    Wid="$(e2e_wait_window "$Title")"
    e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
    timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
    read -r X Y < <(e2e_client_origin "$Wid")
    shot() { e2e_shot "$1.png"; }
    key() { xdotool key "$1"; }
    click() {
        local -A Buttons=([left]=1 [middle]=2 [right]=3)
        xdotool mousemove "$1" "$2" click "${Buttons[$3]}"
    }
    Ext=png
fi

# The text box at its place from (656, 48), 305 by 497.
Box="305x497+$((X + 656))+$((Y + 48))"
# Pixels of the box that differ between two shots; the caret, which
# blinks, may be all that does.
differ() {
    compare -metric AE -fuzz 5% -extract "$Box" "$(e2e_path "$1.$Ext")" "$(e2e_path "$2.$Ext")" null: 2>&1 || true
}
Caret=40

click $((X + 800)) $((Y + 300)) left
painted() {
    shot before
    e2e_text_box_bare "before.$Ext" "$X" "$Y"
}
e2e_poll "$E2E_TIMEOUT" painted || e2e_fail "the text box was not painted: $Why"

key ctrl+v
key shift+Insert
click $((X + 800)) $((Y + 300)) middle
click $((X + 800)) $((Y + 300)) right
key p
key Escape
# Select all: once the box shows its text selected, the program has taken
# every paste before it, in the order they were sent.
key ctrl+a
selected() {
    e2e_running "$E2E_APP_PID" || e2e_fail "the program ended on a paste from the empty clipboard: $(tail -n 5 "$E2E_APP_ERR")"
    shot selected
    (($(differ before selected) > 5000))
}
e2e_poll "$E2E_TIMEOUT" selected || e2e_fail "the text box never showed its text selected"
# A click drops the selection; what is left is the text as it was.
click $((X + 800)) $((Y + 300)) left
unchanged() {
    shot after
    (($(differ before after) <= Caret))
}
e2e_poll "$E2E_TIMEOUT" unchanged || e2e_fail "the text changed: $(differ before after) pixels of the box differ"

key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
e2e_log "passed"
