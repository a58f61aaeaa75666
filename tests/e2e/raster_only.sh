#!/usr/bin/env bash
# The window paints by raster, so the running program holds no GL driver:
# no Mesa driver (*_dri.so) and no libLLVM in its memory map, on Wayland
# (where Qt's Wayland plugin would bring its EGL integration up for itself)
# as on X11, and nothing on its error output. What the program starts (the
# footer's opener) gets the user's environment, and a user's own choice of
# Qt's buffer integration stands, with what Qt says about it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/sway.sh"

Variable=QT_WAYLAND_CLIENT_BUFFER_INTEGRATION

# An opener that notes what it was given of the variable.
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\${$Variable-(not set)}" >"$E2E_TMP/opener.env.tmp"
mv "$E2E_TMP/opener.env.tmp" "$E2E_TMP/opener.env"
EOF
chmod +x "$E2E_TMP/bin/xdg-open"

# gl_drivers PID: the GL driver libraries mapped into the process, if any.
gl_drivers() {
    grep -oE '[^/]*(_dri\.so|libLLVM)[^/]*$' "/proc/$1/maps" | sort -u | tr '\n' ' ' || true
}

expect_no_gl() {
    local Found
    Found="$(gl_drivers "$E2E_APP_PID")"
    [[ -z "$Found" ]] || e2e_fail "$1: the program holds a GL driver: $Found"
}

# The window is on sway and painted at its place, its footer along the
# bottom, where the click goes.
on_sway() {
    e2e_running "$E2E_APP_PID" || e2e_fail "the program exited before its window showed"
    read -r X Y W H Name < <(e2e_sway_window "$E2E_APP_PID") && [[ "$Name" == "$TitleText" ]] || return 1
    e2e_wl_shot shown.ppm
    e2e_footer_at_bottom shown.ppm "$X" "$Y" "$W" "$H"
}

close_on_sway() {
    e2e_input key alt+F4
    e2e_wait_app_exit
    ((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with $E2E_APP_STATUS"
}

e2e_start_sway
e2e_start_input

# As a user starts it: Qt settles its buffer integration as the window
# first shows, so once the window is on the screen the drivers would be in.
e2e_start_app QT_QPA_PLATFORM=wayland PATH="$E2E_TMP/bin:$PATH"
e2e_poll "$E2E_TIMEOUT" on_sway || e2e_fail "the window did not show on sway"
expect_no_gl "on Wayland"
e2e_input move $((X + W / 2)) $((Y + H - 10))
e2e_input click
e2e_poll "$E2E_TIMEOUT" test -s "$E2E_TMP/opener.env" || e2e_fail "the footer click started no opener"
[[ "$(cat "$E2E_TMP/opener.env")" == "(not set)" ]] \
    || e2e_fail "the opener was given $Variable=$(cat "$E2E_TMP/opener.env")"
expect_no_gl "on Wayland, after a click"
close_on_sway
[[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the program wrote on its error output: $(head -n 3 "$E2E_APP_ERR")"
e2e_log "Wayland: no GL driver, nothing on stderr, the opener saw the user's environment"

# A user who names an integration keeps it, and hears what Qt says of it.
e2e_start_app QT_QPA_PLATFORM=wayland "$Variable=nonesuch"
e2e_poll "$E2E_TIMEOUT" on_sway || e2e_fail "the window did not show on sway with the user's integration"
close_on_sway
grep -qF 'Failed to load client buffer integration: "nonesuch"' "$E2E_APP_ERR" \
    || e2e_fail "Qt's warning about the user's own integration was not shown: $(head -n 3 "$E2E_APP_ERR")"
e2e_log "Wayland: the user's own integration kept, and Qt's warning about it shown"

# X11, here inside the Wayland session, as Xwayland would be.
e2e_start_x
e2e_start_app QT_QPA_PLATFORM=xcb
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised on X11"
expect_no_gl "on X11"
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with $E2E_APP_STATUS on X11"
[[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the program wrote on its error output on X11: $(head -n 3 "$E2E_APP_ERR")"
e2e_log "passed"
