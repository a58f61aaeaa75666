# Sourced after lib.sh by the Wayland end-to-end scripts: a headless sway of
# the script's own, real input through the compositor's virtual pointer and
# keyboard, and screenshots with grim.
#
#   e2e_start_sway                      own sway on a 1920x1080 output; exports
#                                       WAYLAND_DISPLAY, SWAYSOCK and a runtime
#                                       directory for this side's clients
#   e2e_start_input                     one pointer and one keyboard for the
#                                       whole run (start it before the program)
#   e2e_input COMMAND                   move X Y, press, release, click,
#                                       key NAME[+NAME...] (see WaylandInput.cpp)
#   read -r X Y W H NAME < <(e2e_sway_window PID)
#                                       the program's content area on the screen
#   e2e_sway_app_id PID                 the Wayland app id of that window
#   e2e_wl_shot NAME.ppm                screenshot of the whole output
#   e2e_wl_pixels NAME.ppm X Y [X Y...] sets Pixels to their colours, as R,G,B
#
# Sway refuses to run as root. As root, the script runs it as an unprivileged
# user of its own, created the first time, in a runtime directory that user
# owns; root's clients reach the compositor through the socket's full path.

E2E_SWAY_USER="${E2E_SWAY_USER:-jettora-e2e}"
E2E_SWAY_WIDTH=1920
E2E_SWAY_HEIGHT=1080
E2E_SWAY_PID=""
E2E_SWAY_RUNTIME=""
E2E_INPUT_PID=""
E2E_CLEANUPS+=(e2e_sway_cleanup)

e2e_sway_cleanup() {
    if [[ -n "$E2E_INPUT_PID" ]]; then
        e2e_stop "$E2E_INPUT_PID"
        E2E_INPUT_PID=""
    fi
    if [[ -n "$E2E_SWAY_PID" ]]; then
        # Asked to end, sway goes at once; a signal to runuser would be
        # passed on only after runuser's own grace period.
        swaymsg exit >/dev/null 2>&1 || true
        e2e_poll 3 e2e_exited "$E2E_SWAY_PID" || true
        e2e_stop "$E2E_SWAY_PID"
        E2E_SWAY_PID=""
    fi
    [[ -z "$E2E_SWAY_RUNTIME" ]] || rm -rf "$E2E_SWAY_RUNTIME"
}

e2e_sway_user() {
    e2e_system_user "$E2E_SWAY_USER"
}

e2e_sway_ready() {
    e2e_running "$E2E_SWAY_PID" || e2e_fail "sway exited while starting"
    local Socket
    for Socket in "$E2E_SWAY_RUNTIME"/wayland-[0-9]*; do
        [[ -S "$Socket" ]] || continue
        swaymsg -t get_outputs -r 2>/dev/null \
            | jq -e --argjson W "$E2E_SWAY_WIDTH" --argjson H "$E2E_SWAY_HEIGHT" \
                'any(.[]; .name == "HEADLESS-1" and .rect.width == $W and .rect.height == $H)' >/dev/null \
            || return 1
        export WAYLAND_DISPLAY="$Socket"
        return 0
    done
    return 1
}

e2e_start_sway() {
    # The compositor's user must reach its runtime directory, so it is not
    # kept under the script's own scratch directory.
    E2E_SWAY_RUNTIME="$(mktemp -d /tmp/jettora-sway.XXXXXX)"
    chmod 0700 "$E2E_SWAY_RUNTIME"
    # Alt+F4 closes the focused window, as on the other desktops the tests use.
    cat >"$E2E_SWAY_RUNTIME/config" <<EOF
output HEADLESS-1 resolution ${E2E_SWAY_WIDTH}x$E2E_SWAY_HEIGHT position 0 0
xwayland disable
bindsym Mod1+F4 kill
EOF
    local Sway=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$E2E_SWAY_RUNTIME"
        XDG_RUNTIME_DIR="$E2E_SWAY_RUNTIME" SWAYSOCK="$E2E_SWAY_RUNTIME/ipc.sock"
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
        sway -c "$E2E_SWAY_RUNTIME/config")
    if [[ $EUID -eq 0 ]]; then
        e2e_sway_user
        chown -R "$E2E_SWAY_USER:" "$E2E_SWAY_RUNTIME"
        runuser -u "$E2E_SWAY_USER" -- "${Sway[@]}" >"$E2E_TMP/sway.log" 2>&1 &
    else
        "${Sway[@]}" >"$E2E_TMP/sway.log" 2>&1 &
    fi
    E2E_SWAY_PID=$!
    export SWAYSOCK="$E2E_SWAY_RUNTIME/ipc.sock"
    # This side's clients (grim, the input client, the program) get a
    # runtime directory of their own; without one Qt warns.
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    unset DISPLAY WAYLAND_DISPLAY
    e2e_poll "$E2E_TIMEOUT" e2e_sway_ready || e2e_fail "sway did not come up with its output"
    e2e_log "sway on $WAYLAND_DISPLAY"
}

e2e_start_input() {
    local Client="${JETTORA_WAYLAND_INPUT:-}" Reply=""
    [[ -x "$Client" ]] || e2e_fail "no input client: set JETTORA_WAYLAND_INPUT"
    # The seat must have its pointer and keyboard before the program starts:
    # Qt asks for them when the seat first shows them, and events that come
    # before it has them are lost. Bash sets E2E_INPUT_PID.
    coproc E2E_INPUT { exec "$Client" "$E2E_SWAY_WIDTH" "$E2E_SWAY_HEIGHT" 2>"$E2E_TMP/input.log"; }
    read -r -t "$E2E_TIMEOUT" Reply <&"${E2E_INPUT[0]}" || true
    [[ "$Reply" == ready ]] || e2e_fail "the input client did not start"
}

# e2e_input COMMAND...: one command to the input client; returns once the
# compositor has taken its events.
e2e_input() {
    local Reply=""
    e2e_running "$E2E_INPUT_PID" || e2e_fail "the input client is gone"
    printf '%s\n' "$*" >&"${E2E_INPUT[1]}"
    read -r -t "$E2E_TIMEOUT" Reply <&"${E2E_INPUT[0]}" || true
    [[ "$Reply" == ok ]] || e2e_fail "input \"$*\": ${Reply:-no answer}"
}

# e2e_sway_window PID: "X Y W H NAME" of the program's visible window, X and
# Y the screen position of its content, W by H its size.
e2e_sway_window() {
    swaymsg -t get_tree -r | jq -r --argjson Pid "$1" '[.. | objects
        | select(.pid? == $Pid and .visible == true)] | first // empty
        | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.name)"'
}

e2e_sway_app_id() {
    swaymsg -t get_tree -r | jq -r --argjson Pid "$1" '[.. | objects
        | select(.pid? == $Pid and .visible == true)] | first // empty | .app_id // empty'
}

e2e_wl_shot() {
    grim -t ppm "$(e2e_path "$1")" || e2e_fail "screenshot $1 failed"
}

# e2e_wl_pixels FILE X Y [X Y...]: reads all the pixels in one pass.
e2e_wl_pixels() {
    e2e_points "$@"
}
