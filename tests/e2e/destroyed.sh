#!/usr/bin/env bash
# Another X client destroys the window outright (XDestroyWindow, which asks
# nothing, unlike a close): the program ends at once with status 0 and says
# nothing, whether the window is idle, waiting in a firing run, or in the
# middle of a drag.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x

# Nozzle 1 shows idle at its place: the window is up and painted.
painted() {
    e2e_maximised "$Wid" || return 1
    read -r X Y < <(e2e_client_origin "$Wid")
    e2e_shot painted.png
    e2e_color_near "$(e2e_pixel painted.png $((X + 220)) $((Y + 148)))" "$Idle" 4
}

# What each case does to the shown window before it is destroyed.
idle() { :; }
running() { xdotool key space; }
dragging() {
    xdotool mousemove $((X + 228)) $((Y + 148)) sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove $((X + 200)) $((Y + 250)) sleep 0.1
}

for Case in idle running dragging; do
    e2e_start_app
    Wid="$(e2e_wait_window "$Title")"
    e2e_poll "$E2E_TIMEOUT" painted || e2e_fail "$Case: the window was never painted"
    timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "$Case: cannot activate the window"
    "$Case"
    Sent="$(e2e_now_ms)"
    xdotool windowclose "$Wid"
    e2e_wait_app_exit 5
    e2e_log "$Case: ended $(($(e2e_now_ms) - Sent)) ms after its window was destroyed"
    [[ "$Case" != dragging ]] || xdotool mouseup 1
    ((E2E_APP_STATUS == 0)) || e2e_fail "$Case: the program exited with status $E2E_APP_STATUS"
    [[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "$Case: the program said: $(head -n 3 "$E2E_APP_ERR")"
done
e2e_log "passed"
