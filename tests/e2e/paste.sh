#!/usr/bin/env bash
# A paste into the text box with nothing on the clipboard (no X client owns
# it) leaves the program running and the text as it was, whichever way the
# user asks for it: Ctrl+V, Shift+Insert, the middle button, the context
# menu's Paste.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
e2e_start_app
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
read -r X Y < <(e2e_client_origin "$Wid")
# The text box at its place from (656, 48), 305 by 497.
Box="305x497+$((X + 656))+$((Y + 48))"
# Pixels of the box that differ between two shots; the caret, which
# blinks, may be all that does.
differ() {
    compare -metric AE -fuzz 5% -extract "$Box" "$(e2e_path "$1")" "$(e2e_path "$2")" null: 2>&1 || true
}
Caret=40

xdotool mousemove $((X + 800)) $((Y + 300)) click 1
e2e_painted() {
    e2e_shot before.png
    e2e_text_box_bare before.png "$X" "$Y"
}
e2e_poll "$E2E_TIMEOUT" e2e_painted || e2e_fail "the text box was not painted: $Why"

xdotool key ctrl+v
xdotool key shift+Insert
xdotool click 2
xdotool click 3
xdotool key p
xdotool key Escape
# Select all: once the box shows its text selected, the program has taken
# every paste before it, in the order they were sent.
xdotool key ctrl+a
selected() {
    e2e_running "$E2E_APP_PID" || e2e_fail "the program ended on a paste from the empty clipboard: $(tail -n 5 "$E2E_APP_ERR")"
    e2e_shot selected.png
    (($(differ before.png selected.png) > 5000))
}
e2e_poll "$E2E_TIMEOUT" selected || e2e_fail "the text box never showed its text selected"
# A click drops the selection; what is left is the text as it was.
xdotool mousemove $((X + 800)) $((Y + 300)) click 1
unchanged() {
    e2e_shot after.png
    (($(differ before.png after.png) <= Caret))
}
e2e_poll "$E2E_TIMEOUT" unchanged || e2e_fail "the text changed: $(differ before.png after.png) pixels of the box differ"

xdotool key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
e2e_log "passed"
