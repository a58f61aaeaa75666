#!/usr/bin/env bash
# small_screen.sh WIDTH HEIGHT SCALE: on a screen too small for the layout
# (640x480, or 1920x1080 at scale 2) the maximised window scrolls. The real
# wheel brings the Start button into sight, a click on it starts the run,
# and scrolled back the first nozzle is seen firing; the footer stays on the
# bottom edge wherever the window is scrolled.
set -euo pipefail
E2E_SCREEN_WIDTH="$1"
E2E_SCREEN_HEIGHT="$2"
Scale="$3"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
e2e_start_app QT_SCALE_FACTOR="$Scale"
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
read -r X Y < <(e2e_client_origin "$Wid")
read -r W H < <(e2e_window_size "$Wid")

# nozzle1_is COLOUR SHOT: nozzle 1, left of its number, in the window
# scrolled to its top left corner.
nozzle1_is() {
    e2e_shot "$2" && e2e_color_near "$(e2e_pixel "$2" $((X + 220 * Scale)) $((Y + 148 * Scale)))" "$1" 4
}
e2e_poll "$E2E_TIMEOUT" nozzle1_is "$Idle" start.png || e2e_fail "nozzle 1 never showed idle at its place"

# The footer's blue text lies in the bottom rows of the client area, above
# the horizontal scroll bar.
check_footer() {
    local Rows=$((40 * Scale)) Box
    Box="$(convert "$(e2e_path "$1")" -crop "${W}x$Rows+$X+$((Y + H - Rows))" +repage \
        -fuzz 30% -fill white +opaque blue -fill black -opaque blue -format '%@' info:)"
    [[ "$Box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 150 * Scale)) \
        || e2e_fail "no footer text on the bottom edge of $1 ($Box)"
}
check_footer start.png

# wheel BUTTON: ten notches over the picture (4 up, 5 down, 6 left, 7 right).
wheel() {
    xdotool mousemove $((X + 60 * Scale)) $((Y + 60 * Scale)) click --repeat 10 --delay 20 "$1"
}

# Scrolled to the right and up, the text box shows; Start stands 32 above
# its top left corner. Its pale yellow inside gives where it is.
wheel 7
memo_in_sight() {
    e2e_shot right.png
    Box="$(convert "$(e2e_path right.png)" -crop "${W}x${H}+$X+$Y" +repage \
        -fuzz 1% -fill white +opaque "rgb($PaleYellow)" -fill black -opaque "rgb($PaleYellow)" -format '%@' info:)"
    [[ "$Box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 250 * Scale))
}
e2e_poll "$E2E_TIMEOUT" memo_in_sight || e2e_fail "the wheel did not bring the text box into sight ($Box)"
MemoLeft="${BASH_REMATCH[3]}"
MemoTop="${BASH_REMATCH[4]}"
check_footer right.png
StartX=$((X + MemoLeft + 56 * Scale))
StartY=$((Y + MemoTop - 20 * Scale))
((StartY > Y)) || e2e_fail "Start would lie above the window ($StartX,$StartY)"
e2e_log "Start found at $StartX,$StartY, the text box at $MemoLeft,$MemoTop in the window"
xdotool mousemove "$StartX" "$StartY" click 1

# Back at the top left, nozzle 1 switches on a second after the click.
wheel 6
wheel 4
e2e_poll 5 nozzle1_is "$Firing" firing.png || e2e_fail "nozzle 1 never fired after the click on Start"

# Down to the bottom: the footer is still on the bottom edge. The view has
# moved once the window's left part, where no nozzle is to switch, looks
# other than before.
wheel 5
left_part() {
    convert "$(e2e_path "$1")" -crop "$((140 * Scale))x$((H - 40 * Scale))+$X+$Y" +repage "$(e2e_path "$2")"
}
left_part firing.png firing-left.ppm
scrolled_down() {
    e2e_shot bottom.png
    left_part bottom.png bottom-left.ppm
    ! cmp -s "$(e2e_path firing-left.ppm)" "$(e2e_path bottom-left.ppm)"
}
e2e_poll 5 scrolled_down || e2e_fail "the wheel did not scroll the window down"
check_footer bottom.png

xdotool key alt+F4
e2e_wait_app_exit 5
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
[[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the program said: $(head -n 3 "$E2E_APP_ERR")"
e2e_log "passed"
