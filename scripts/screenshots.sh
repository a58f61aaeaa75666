#!/usr/bin/env bash
# Draws the pictures the README shows: the window as it opens
# (docs/screenshot.png) and a few seconds into a firing run
# (docs/screenshot-run.png). The program runs on an X server of its own, so
# the desktop in use is left alone. JETTORA_BIN names a program already built;
# without it the program is built into build/ first.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [[ -z "${JETTORA_BIN:-}" ]]; then
    "$Root/scripts/setup.sh"
    cmake -S "$Root" -B "$Root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$Root/build" -j"$(nproc)" --target jettora
    export JETTORA_BIN="$Root/build/src/jettora"
fi

source "$Root/tests/e2e/lib.sh"

Title='^Jettora  Version 2\.0$'
# Four switches have happened 4.5 s after Start: 1 on, 1 off, 9 on, 3 on.
RunSeconds=4.5

e2e_start_x
e2e_start_app
Wid="$(e2e_wait_window "$Title")"

# The window opens maximised; wait until it has its final size, then give
# the first paint a moment.
full_size() {
    local W H
    read -r W H < <(e2e_window_size "$Wid")
    ((W == 1280 && H >= 700))
}
e2e_poll "$E2E_TIMEOUT" full_size || e2e_fail "the window did not open maximised"
sleep 1

read -r X Y < <(e2e_client_origin "$Wid")
read -r W H < <(e2e_window_size "$Wid")

# shot NAME: the window's client area, saved under docs/.
shot() {
    e2e_shot "$1"
    mkdir -p "$Root/docs"
    convert "$(e2e_path "$1")" -crop "${W}x${H}+${X}+${Y}" +repage "$Root/docs/$1.tmp"
    mv "$Root/docs/$1.tmp" "$Root/docs/$1"
    e2e_log "saved docs/$1 (${W}x${H})"
}

# The pointer rests outside the window so no hover effect shows.
xdotool mousemove $((X + W - 5)) $((Y + H / 2))
shot screenshot.png

# The Start button's centre, from the stored layout (656,16 113x25).
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool mousemove $((X + 656 + 56)) $((Y + 16 + 12)) click 1
sleep "$RunSeconds"
xdotool mousemove $((X + W - 5)) $((Y + H / 2))
shot screenshot-run.png
