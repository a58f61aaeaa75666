#!/usr/bin/env bash
# The display server killed under the running program, on X11 and on
# Wayland: the program ends with status 1 and one line on stderr that names
# the display it lost. Qt warns from each thread that sees the connection
# break, so without the program's own line the warning can come twice.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/sway.sh"

# expect_one_line EXPECTED: the program has ended with status 1 and said
# EXPECTED, and nothing else.
expect_one_line() {
    e2e_wait_app_exit 10
    ((E2E_APP_STATUS == 1)) || e2e_fail "exit status $E2E_APP_STATUS, expected 1"
    [[ ! -s "$E2E_APP_OUT" ]] || e2e_fail "printed on stdout: $(cat "$E2E_APP_OUT")"
    [[ "$(cat "$E2E_APP_ERR")" == "$1" ]] || e2e_fail "stderr says: $(cat "$E2E_APP_ERR"), expected: $1"
}

e2e_start_x
e2e_start_app
e2e_wait_window 'Jettora' >/dev/null
kill -KILL "$E2E_XVFB_PID"
expect_one_line "jettora: lost the X display $DISPLAY; did the X server die?"
e2e_log "X11 passed"
e2e_stop "$E2E_WM_PID"
E2E_WM_PID=""

shown() {
    [[ -n "$(e2e_sway_window "$E2E_APP_PID")" ]]
}
e2e_start_sway
e2e_start_app QT_QPA_PLATFORM=wayland
e2e_poll "$E2E_TIMEOUT" shown || e2e_fail "no window of the program on sway"
# As root, sway runs under runuser; the signal goes to sway itself.
kill -KILL $(pgrep -P "$E2E_SWAY_PID") "$E2E_SWAY_PID" 2>/dev/null || true
expect_one_line "jettora: lost the Wayland display $WAYLAND_DISPLAY; did the Wayland compositor die?"
e2e_log "Wayland passed"
