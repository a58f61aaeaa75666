#!/usr/bin/env bash
# The README's example of reusing the nozzle control, built from the page as
# it stands: its window comes up at the size it gives, with the nozzle in
# its tan, the red ring its paint hook draws inside the rim, and closes
# with status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Example="${1:-${JETTORA_EXAMPLE_BIN:-}}"
[[ -x "$Example" ]] || e2e_fail "set JETTORA_EXAMPLE_BIN or pass the example's binary"

e2e_start_x
e2e_start_app "$Example"
Wid="$(e2e_wait_window '^My nozzle$')"
read -r X Y < <(e2e_client_origin "$Wid")
# The window is drawn once the client area shows its face around the nozzle.
painted() {
    e2e_shot example.png
    ! e2e_color_near "$(e2e_pixel example.png $((X + 48)) $((Y + 56)))" 0,0,0 0
}
e2e_poll 10 painted || e2e_fail "the window never painted"
read -r W H < <(xwininfo -id "$Wid" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
[[ "$W $H" == "112 112" ]] || e2e_fail "the client area is ${W}x$H, the example gives 112x112"
# The nozzle spans 40 to 71 in both directions; the ring lies 2 pixels in.
e2e_expect_pixel example.png $((X + 48)) $((Y + 56)) 206,177,77
e2e_expect_pixel example.png $((X + 42)) $((Y + 56)) 255,0,0
e2e_expect_pixel example.png $((X + 69)) $((Y + 56)) 255,0,0
e2e_expect_pixel example.png $((X + 20)) $((Y + 20)) "$(e2e_pixel example.png $((X + 100)) $((Y + 100)))" 0
e2e_running "$E2E_APP_PID" || e2e_fail "the example ended: $(cat "$E2E_APP_ERR")"

xdotool windowactivate --sync "$Wid" key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the example ended with status $E2E_APP_STATUS: $(cat "$E2E_APP_ERR")"
[[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the example wrote on stderr: $(cat "$E2E_APP_ERR")"
echo "readme_example: passed"
