#!/usr/bin/env bash
# Every function from the keyboard, with real keys on X11: Tab round the
# window and back, each stop showing its focus; the arrows among the
# nozzles; nozzle 1 moved with Space and the arrows, and left where it is
# by a drop where no drop is taken, by Esc and by Tab; the footer's address
# opened with Enter on the keypad, and a run started with Enter on Start.
# Alt+F4 during the run ends the program with status 0.
set -euo pipefail
Here="$(dirname "${BASH_SOURCE[0]}")"
source "$Here/lib.sh"
source "$Here/keys_lib.sh"


keys_send() {
    xdotool key "$@"
}

keys_shot() {
    e2e_shot "$1"
}

is_active() {
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$Wid" ]]
}

# The idle window, maximised, all ten nozzles at home with no ring.
first_paint() {
    e2e_maximised "$Wid" || return 1
    read -r X Y < <(e2e_client_origin "$Wid")
    read -r W H < <(e2e_window_size "$Wid")
    keys_untouched
}

e2e_start_x
keys_stub_opener
e2e_start_app PATH="$KeysBin:$PATH"
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" first_paint || e2e_fail "the window never showed ten nozzles at home and no ring: $Seen"
e2e_poll "$E2E_TIMEOUT" is_active || e2e_fail "the window never became active"
keys_first_look

keys_walk Return KP_Enter

xdotool key alt+F4
e2e_wait_app_exit 5
((E2E_APP_STATUS == 0)) || e2e_fail "the program closed during a run exited with status $E2E_APP_STATUS"
e2e_log "passed"
