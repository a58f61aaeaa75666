#!/usr/bin/env bash
# What a screen reader gets from the real program: a session bus of its own,
# the accessibility bus of at-spi2-core and Qt's bridge turned on; a client
# over AT-SPI walks the window's tree, follows a firing run and a drag, and
# checks the names, states, places and announcements it sees.
set -euo pipefail

# Each run gets its own session bus, left with the script.
if [[ -z "${JETTORA_A11Y_SESSION:-}" ]]; then
    exec env JETTORA_A11Y_SESSION=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

Here="$(dirname "${BASH_SOURCE[0]}")"
source "$Here/lib.sh"

BusPid=""

a11y_cleanup() {
    local Status=$?
    e2e_stop "$BusPid"
    (exit "$Status")
    e2e_cleanup
}
trap a11y_cleanup EXIT

e2e_start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
BusPid=$!

e2e_start_app QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window did not take its maximised place"
read -r OX OY < <(e2e_client_origin "$Wid")
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"

/usr/bin/python3 "$Here/a11y_client.py" "$OX" "$OY" || e2e_fail "the accessibility client found faults"
e2e_log "passed"
