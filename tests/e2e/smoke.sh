#!/usr/bin/env bash
# The program opens its window maximised under a window manager, paints it,
# and ends with status 0 when the window manager closes it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
e2e_start_app
Wid="$(e2e_wait_window "$Title")"

xwininfo -id "$Wid" | grep -q 'Map State: IsViewable' || e2e_fail "the window is not mapped"

e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" \
    || e2e_fail "the window is not maximised: $(e2e_window_size "$Wid"), $(xprop -id "$Wid" _NET_WM_STATE)"

# Left of the fountain picture lies the bare form.
read -r X Y < <(e2e_client_origin "$Wid")
e2e_shot window.png
Background="$(e2e_pixel window.png $((X + 20)) $((Y + 300)))"
if e2e_color_near "$Background" 0,0,0 16; then
    e2e_fail "the window background is black ($Background): nothing was painted"
fi

# Alt+F4 is openbox's close binding: the close goes through the window
# manager and the program's close query, as a user's would.
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
e2e_log "passed"
