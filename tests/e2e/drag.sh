#!/usr/bin/env bash
# Nozzles dragged with the real pointer: a drop on the picture moves the
# nozzle there, Esc while the button is held leaves it where it was, and so
# does a drop on the text box.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
e2e_start_app
Wid="$(e2e_wait_window "$Title")"

OX=0
OY=0

# A nozzle centred on the client point: tan inside, left of the number,
# with the black outline at its left edge.
nozzle_at() {
    local Shot="$1" X=$((OX + $2)) Y=$((OY + $3))
    e2e_color_near "$(e2e_pixel "$Shot" $((X - 9)) "$Y")" "$Idle" \
        && e2e_color_near "$(e2e_pixel "$Shot" $((X - 12)) "$Y")" "$Outline" 16
}
# The picture's own fill is close to the nozzles' tan, so only the tan and
# the outline together make a nozzle.
no_nozzle_at() {
    ! nozzle_at "$@"
}

# nozzle_moved FROM_X FROM_Y TO_X TO_Y: the screen shows the nozzle at the
# second place and no nozzle at the first.
ShotCount=0
nozzle_moved() {
    ShotCount=$((ShotCount + 1))
    local Shot="shot$ShotCount.png"
    e2e_shot "$Shot"
    no_nozzle_at "$Shot" "$1" "$2" && nozzle_at "$Shot" "$3" "$4"
}

# drag X Y [X Y]... : presses at the first client point, moves through the
# others, and releases at the last one.
drag() {
    local Steps=(mousemove $((OX + $1)) $((OY + $2)) sleep 0.1 mousedown 1 sleep 0.1)
    shift 2
    while (($# >= 2)); do
        Steps+=(mousemove $((OX + $1)) $((OY + $2)) sleep 0.1)
        shift 2
    done
    xdotool "${Steps[@]}" mouseup 1
}

# The window may still be taking its maximised place when it first shows.
first_paint() {
    xprop -id "$Wid" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT || return 1
    read -r OX OY < <(e2e_client_origin "$Wid")
    e2e_shot start.png
    nozzle_at start.png 228 148
}
e2e_poll "$E2E_TIMEOUT" first_paint || e2e_fail "nozzle 1 is not shown at its place in the maximised window"
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"

# Nozzle 1, grabbed at its centre, onto the picture.
drag 228 148 200 250 160 380 130 440 120 450
e2e_poll 5 nozzle_moved 228 148 120 450 || e2e_fail "nozzle 1 did not move from 228,148 to 120,450"

# Esc while the button is held ends the drag; the release then drops nothing.
xdotool mousemove $((OX + 120)) $((OY + 450)) sleep 0.1 mousedown 1 sleep 0.1 \
    mousemove $((OX + 250)) $((OY + 520)) sleep 0.1 mousemove $((OX + 300)) $((OY + 560)) sleep 0.1 \
    key Escape sleep 0.1 mousemove $((OX + 310)) $((OY + 565)) sleep 0.1 mouseup 1
# Only a nozzle still at 120,450 can be dragged from there.
drag 120 450 140 380 150 300
e2e_poll 5 nozzle_moved 120 450 150 300 || e2e_fail "after Esc, nozzle 1 was not where it was"
e2e_shot after_esc.png
no_nozzle_at after_esc.png 300 560 || e2e_fail "the drag cancelled with Esc dropped the nozzle"

# The text box takes no drop.
drag 150 300 400 300 700 300 800 300
drag 150 300 300 500 400 580
e2e_poll 5 nozzle_moved 150 300 400 580 || e2e_fail "after the drop on the text box, nozzle 1 was not where it was"

# Another program's window kept above ours, over the picture: a drop under
# it lands on that window, not on ours, and moves nothing.
"$JETTORA_FOREIGN_WINDOW" $((OX + 300)) $((OY + 200)) 260 180 "Another program" &
ForeignPid=$!
e2e_wait_window "^Another program$" >/dev/null
covered() {
    e2e_shot covered.png
    e2e_color_near "$(e2e_pixel covered.png $((OX + 420)) $((OY + 290)))" "255,255,255" 8
}
e2e_poll 5 covered || e2e_fail "the other program's window does not show over the picture"
drag 400 580 380 400 400 300 420 290
sleep 0.5
e2e_stop "$ForeignPid"
e2e_poll 5 nozzle_moved 420 290 400 580 || e2e_fail "a drop under another program's window moved nozzle 1"

e2e_log "passed"
