#!/usr/bin/env bash
# The program on Wayland, through Qt's own Wayland platform, on a headless
# sway: the window's first look, a nozzle dragged with the real pointer, a
# drag cancelled from the real keyboard, a firing run started with a click on
# Start, and Alt+F4 during the run, which ends the program with status 0
# once the waiting switch is done. Then a fresh program is gone round with
# real keys, as keys.sh does on X11. The window's app id names the desktop
# entry.
#
# Times are bounded from the screenshots on either side of a switch, so a
# loaded machine can make a switch look later, never sooner.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/sway.sh"
source "$(dirname "${BASH_SOURCE[0]}")/keys_lib.sh"

# Out of the way of every pixel read: grim draws the pointer into the shots.
ParkX=1500
ParkY=700
SoonestMs=900
LatestMs=2000

# move X Y: the pointer to a point of the window's content area.
move() {
    e2e_input move $((X + $1)) $((Y + $2))
}
park() {
    e2e_input move "$ParkX" "$ParkY"
}

# check_* succeed or say what is wrong in Why, so that a poll can retry them
# while the compositor and the program settle.

placed() {
    local Name
    read -r X Y W H Name < <(e2e_sway_window "$E2E_APP_PID") || { Why="no window of the program"; return 1; }
    [[ "$Name" == "$TitleText" ]] || { Why="the window is named \"$Name\", expected \"$TitleText\""; return 1; }
    # Sway tiles the window across the output, well beyond the layout's
    # 982 by 652, as the layout asks to be maximised.
    ((W >= E2E_SWAY_WIDTH - 16 && H >= E2E_SWAY_HEIGHT - 64)) \
        || { Why="the window is $W by $H, not across the ${E2E_SWAY_WIDTH}x$E2E_SWAY_HEIGHT output"; return 1; }
}

# nozzle_colours SHOT: State gets one letter per nozzle 1 to 10 at LEFT,
# TOP: t tan, b blue, ? anything else; Edges gets "1" where the left end of
# the middle row is the black outline. The number sits at the centre, so
# the fill is read left of it.
nozzle_colours() {
    local Shot="$1" I Points=()
    for I in {1..10}; do
        Points+=($((X + NozzleLeft[I] + 4)) $((Y + NozzleTop[I] + 12)) $((X + NozzleLeft[I])) $((Y + NozzleTop[I] + 12)))
    done
    e2e_wl_pixels "$Shot" "${Points[@]}"
    State="" Edges=""
    for I in {0..9}; do
        if e2e_color_near "${Pixels[2 * I]}" "$Idle" 4; then
            State+=t
        elif e2e_color_near "${Pixels[2 * I]}" "$Firing" 4; then
            State+=b
        else
            State+="?"
        fi
        e2e_color_near "${Pixels[2 * I + 1]}" "$Outline" 24 && Edges+=1 || Edges+=0
    done
}

check_nozzles_at_home() {
    nozzle_colours "$1"
    [[ "$State" == tttttttttt && "$Edges" == 1111111111 ]] \
        || { Why="the nozzles in $1 are $State (t tan, b blue), outlines $Edges"; return 1; }
}

# The picture fills its place from (48, 8) to (632, 616); around it is the
# window's own colour.
check_picture() {
    local Face
    e2e_wl_pixels "$1" $((X + 50)) $((Y + 10)) $((X + 630)) $((Y + 614)) \
        $((X + 46)) $((Y + 300)) $((X + 634)) $((Y + 300)) $((X + 300)) $((Y + 6)) $((X + 300)) $((Y + 618))
    Face="${Pixels[2]}"
    local I
    for I in 0 1; do
        e2e_color_near "${Pixels[I]}" "$Face" 24 && { Why="no picture at its corner in $1: ${Pixels[I]}"; return 1; }
    done
    for I in 3 4 5; do
        e2e_color_near "${Pixels[I]}" "$Face" 2 || { Why="the picture spills out of its place in $1: ${Pixels[I]}"; return 1; }
    done
}

# A digest of the average label's pixels, in Label; it must not be bare.
read_label() {
    Label="$(convert "$(e2e_path "$1")" -crop "160x13+$((X + 664))+$((Y + 568))" +repage -format '%k %#' info:)"
    [[ "${Label%% *}" -gt 2 ]] || { Why="the average label in $1 shows no text"; return 1; }
}

# The window may still be taking its place and its frame when it first shows.
first_look() {
    placed || return 1
    e2e_wl_shot start.ppm
    check_nozzles_at_home start.ppm && check_picture start.ppm && e2e_footer_at_bottom start.ppm "$X" "$Y" "$W" "$H" \
        && e2e_text_box_bare start.ppm "$X" "$Y" && read_label start.ppm
}

# nozzle_at SHOT LEFT TOP: a nozzle exactly there, tan inside, with the
# outline at both ends of its middle row and none a pixel further out.
nozzle_at() {
    local Shot="$1" L=$((X + $2)) M=$((Y + $3 + 12))
    e2e_wl_pixels "$Shot" $((L - 1)) "$M" "$L" "$M" $((L + 4)) "$M" $((L + 23)) "$M" $((L + 24)) "$M"
    ! e2e_color_near "${Pixels[0]}" "$Outline" 48 && e2e_color_near "${Pixels[1]}" "$Outline" 24 \
        && e2e_color_near "${Pixels[2]}" "$Idle" 4 && e2e_color_near "${Pixels[3]}" "$Outline" 24 \
        && ! e2e_color_near "${Pixels[4]}" "$Outline" 48
}
# The picture's own fill is close to the nozzles' tan, so only the tan and
# the outline together make a nozzle.
no_nozzle_at() {
    local Shot="$1" L=$((X + $2)) M=$((Y + $3 + 12))
    e2e_wl_pixels "$Shot" "$L" "$M" $((L + 4)) "$M"
    ! { e2e_color_near "${Pixels[0]}" "$Outline" 24 && e2e_color_near "${Pixels[1]}" "$Idle" 4; }
}

ShotCount=0
# nozzle_moved FROM_LEFT FROM_TOP TO_LEFT TO_TOP
nozzle_moved() {
    ShotCount=$((ShotCount + 1))
    local Shot="drag$ShotCount.ppm"
    e2e_wl_shot "$Shot"
    no_nozzle_at "$Shot" "$1" "$2" && nozzle_at "$Shot" "$3" "$4"
}

# snap NAME: a screenshot, with ShotStart and ShotEnd (ms) around it and the
# nozzles' colours in State; nozzle 1 is read at its place after the drag.
snap() {
    ShotStart="$(e2e_now_ms)"
    e2e_wl_shot "$1.ppm"
    ShotEnd="$(e2e_now_ms)"
    nozzle_colours "$1.ppm"
}

# await_switch N EXPECTED: waits for the nozzles to show EXPECTED, the state
# before being the only other one allowed meanwhile, and bounds its time.
await_switch() {
    e2e_await_switch "$1" "$2" "$State"
}
describe() {
    echo "$1 (t tan, b blue)"
}

# Every function from the keyboard (keys_lib.sh): Tab round the window and
# back, the arrows among the nozzles, moves of nozzle 1 from the keyboard,
# the footer opened with Enter and a run started with Enter on the keypad;
# Alt+F4 during the run then ends the program with status 0.
keys_send() {
    local Key
    for Key in "$@"; do
        e2e_input key "$Key"
    done
}

keys_shot() {
    e2e_wl_shot "$1"
}

keys_at_home() {
    placed || return 1
    keys_untouched \
        || { Why="the new window shows \"$Seen\", not ten nozzles at home and no ring"; return 1; }
}

keys_on_wayland() {
    keys_stub_opener
    park
    e2e_start_app QT_QPA_PLATFORM=wayland PATH="$KeysBin:$PATH"
    e2e_poll "$E2E_TIMEOUT" keys_at_home || e2e_fail "$Why"
    keys_first_look
    KeysSoonestMs="$SoonestMs"
    keys_walk KP_Enter Return
    e2e_input key alt+F4
    e2e_wait_app_exit 5
    ((E2E_APP_STATUS == 0)) || e2e_fail "the program closed during a run exited with status $E2E_APP_STATUS"
    [[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the program wrote on its error output: $(head -n 3 "$E2E_APP_ERR")"
}

e2e_start_sway
e2e_start_input
e2e_start_app QT_QPA_PLATFORM=wayland
e2e_poll "$E2E_TIMEOUT" first_look || e2e_fail "$Why"
e2e_log "window at $X,$Y, $W by $H"
FirstLabel="$Label"
# The compositor ties the window to the desktop entry by its app id.
Entry="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../desktop" && echo *.desktop)"
AppId="$(e2e_sway_app_id "$E2E_APP_PID")"
[[ "$AppId.desktop" == "$Entry" ]] || e2e_fail "the window's app id is \"$AppId\", the desktop entry is $Entry"

# Nozzle 1, grabbed away from its centre, onto the picture: it lands with
# the grab point under the drop point.
GrabX=17 GrabY=15
move $((216 + GrabX)) $((136 + GrabY))
e2e_input press
for Step in 200,250 160,380 120,440; do
    move "${Step%,*}" "${Step#*,}"
done
move $((100 + GrabX)) $((430 + GrabY))
e2e_input release
park
e2e_poll 5 nozzle_moved 216 136 100 430 || e2e_fail "nozzle 1 did not move from 216,136 to 100,430"

# Esc while the button is held ends the drag; the release then drops nothing.
move $((100 + GrabX)) $((430 + GrabY))
e2e_input press
move 250 520
move 300 560
e2e_input key Escape
move 310 565
e2e_input release
park
e2e_wl_shot after_esc.ppm
nozzle_at after_esc.ppm 100 430 || e2e_fail "after Esc, nozzle 1 was not where it was"
no_nozzle_at after_esc.ppm $((310 - GrabX)) $((565 - GrabY)) || e2e_fail "the drag cancelled with Esc dropped the nozzle"

# A click on Start: nozzle 1, now at its new place, fires a second later and
# goes idle a second after that.
NozzleLeft[1]=100 NozzleTop[1]=430
snap before_run
[[ "$State" == tttttttttt ]] || e2e_fail "before the run the nozzles are $State"
move $((656 + 56)) $((16 + 12))
TriggerLo="$(e2e_now_ms)"
e2e_input click
TriggerHi="$(e2e_now_ms)"
park
await_switch 1 bttttttttt
label_changed() {
    e2e_wl_shot label1.ppm
    read_label label1.ppm || return 1
    [[ "$Label" != "$FirstLabel" ]] || { Why="after the first switch the average label still looks as at the start"; return 1; }
}
e2e_poll 1 label_changed || e2e_fail "$Why"
await_switch 2 tttttttttt

# Alt+F4 during the next wait: the compositor closes the window, and the
# program ends once the waiting switch is done.
CloseHi="$(e2e_now_ms)"
e2e_input key alt+F4
e2e_expect_exit_after_switch 2 "$TriggerLo" "$CloseHi" "$SoonestMs"
# Qt's Wayland platform warns on stderr about what it cannot do or does not
# expect; the program keeps no log, so nothing may show there.
[[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the program wrote on its error output: $(head -n 3 "$E2E_APP_ERR")"

keys_on_wayland
e2e_log "passed"
