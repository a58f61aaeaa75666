#!/usr/bin/env bash
# Nozzle 1 on high-density screens. At a whole scale S, set by
# QT_SCALE_FACTOR or by the X resource Xft.dpi, its 24 by 24 disc covers
# exactly its square of 24 S device pixels, with an outline S pixels wide; at
# the fractional scales 1.25 and 1.5 it reaches its square's edges with no
# gap between outline and fill and nothing outside. The window may lie partly
# off the screen at scale 3; the nozzle, at 216,136, does not.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# What sets the scale, and the scale it gives. Xft.dpi comes last, as it
# stays on the X server.
Cases=("QT_SCALE_FACTOR=2 2" "QT_SCALE_FACTOR=3 3" "QT_SCALE_FACTOR=1.5 1.5" "QT_SCALE_FACTOR=1.25 1.25"
    "Xft.dpi=192 2")
Why=""

is_black() { e2e_color_near "$1" 0,0,0 8; }
is_fill() { e2e_color_near "$1" "$Idle" 4; }
# The picture beneath the nozzle is lighter than any outline.
is_ground() { ! e2e_color_near "$1" 0,0,0 60 && ! is_fill "$1"; }

# check_line NAME FIRST... : Line holds the pixels from one before the square
# to one after it; at a whole scale the outline is Scale pixels at either end
# with fill inside, at a fractional one it is at least one pixel, and up to a
# few pixels in from it nothing but outline and fill.
check_line() {
    local Name="$1" N=${#Line[@]} I
    is_ground "${Line[0]}" && is_ground "${Line[N - 1]}" \
        || { Why="$Name: the disc reaches outside its square (${Line[0]} ... ${Line[N - 1]})"; return 1; }
    is_black "${Line[1]}" && is_black "${Line[N - 2]}" \
        || { Why="$Name: the disc does not reach its square's edges (${Line[1]} ... ${Line[N - 2]})"; return 1; }
    if [[ "$Scale" != *.* ]]; then
        for ((I = 1; I <= Scale; I++)); do
            is_black "${Line[I]}" && is_black "${Line[N - 1 - I]}" \
                || { Why="$Name: the outline is less than $Scale pixels"; return 1; }
        done
        is_fill "${Line[Scale + 1]}" && is_fill "${Line[N - 2 - Scale]}" \
            || { Why="$Name: the outline is more than $Scale pixels (${Line[Scale + 1]})"; return 1; }
    else
        for I in 1 2 3 4; do
            is_black "${Line[I]}" || is_fill "${Line[I]}" \
                || { Why="$Name: a gap at the near edge: ${Line[I]}"; return 1; }
            is_black "${Line[N - 1 - I]}" || is_fill "${Line[N - 1 - I]}" \
                || { Why="$Name: a gap at the far edge: ${Line[N - 1 - I]}"; return 1; }
        done
        is_fill "${Line[4]}" || { Why="$Name: no fill inside the outline"; return 1; }
    fi
}

# The middle row and the middle column of nozzle 1's square, in device
# pixels of the screenshot.
check_nozzle() {
    local Left Right Top Bottom MidX MidY
    read -r X Y < <(e2e_client_origin "$Wid")
    e2e_shot "$1"
    Left=$(awk -v S="$Scale" -v O="$X" 'BEGIN { print O + 216 * S }')
    Right=$(awk -v S="$Scale" -v O="$X" 'BEGIN { print O + 240 * S }')
    Top=$(awk -v S="$Scale" -v O="$Y" 'BEGIN { print O + 136 * S }')
    Bottom=$(awk -v S="$Scale" -v O="$Y" 'BEGIN { print O + 160 * S }')
    MidX=$(((Left + Right) / 2))
    MidY=$(((Top + Bottom) / 2))
    mapfile -t Line < <(e2e_pixels "$1" $((Left - 1)) "$MidY" $((Right - Left + 2)) 1)
    check_line "row $MidY of $1" || return 1
    mapfile -t Line < <(e2e_pixels "$1" "$MidX" $((Top - 1)) 1 $((Bottom - Top + 2)))
    check_line "column $MidX of $1"
}

e2e_start_x
for Case in "${Cases[@]}"; do
    read -r Setting Scale <<<"$Case"
    if [[ "$Setting" == Xft.dpi=* ]]; then
        echo "Xft.dpi: ${Setting#*=}" | xrdb -merge
        e2e_start_app
    else
        e2e_start_app "$Setting"
    fi
    Wid="$(e2e_wait_window "$Title")"
    Shot="nozzle-${Setting//[^0-9a-zA-Z]/-}.png"
    e2e_poll "$E2E_TIMEOUT" check_nozzle "$Shot" || e2e_fail "$Setting: $Why"
    e2e_log "$Setting: nozzle 1 covers its square"
    e2e_stop "$E2E_APP_PID"
    E2E_APP_PID=""
done
e2e_log "passed"
