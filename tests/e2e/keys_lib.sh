# Sourced after lib.sh (and sway.sh on Wayland) by the checks that go round
# the window with real keys and read what the keys did from screenshots.
#
#   keys_stub_opener                    an xdg-open of our own in $KeysBin that
#                                       notes its arguments; put $KeysBin first
#                                       on the program's PATH
#   keys_first_look                     with the program's idle window shown:
#                                       notes how it looks with no focus shown
#   keys_walk START_ENTER FOOTER_ENTER  Tab round the window and back, the
#                                       arrows among the nozzles, a move of
#                                       nozzle 1 from the keyboard, one
#                                       dropped where no drop is taken, one
#                                       let go with Esc, one cut short by
#                                       Tab, the footer opened with the key
#                                       FOOTER_ENTER and a run started with
#                                       START_ENTER; it leaves the run going
#
# The script sets X and Y (the screen place of the window's content), W and
# H (its size) and gives two functions of its own:
#
#   keys_send NAME...                   presses each key in turn; the names
#                                       are xkb's, with shift+, ctrl+
#   keys_shot NAME                      a screenshot of the whole screen
#
# KeysSoonestMs is how soon after Start a switch may be seen (1000 unless
# set); a screenshot that takes long can make it look sooner than it was.

KeysBin="$E2E_TMP/bin"
KeysAddress='https://www.jettora.example/'
KeysTan=206,177,77
KeysBlue=0,0,255
KeysBlack=0,0,0
# Where the nozzles are now; nozzle 1 moves.
KeysLeft=("${NozzleLeft[@]}")
KeysTop=("${NozzleTop[@]}")
KeysShots=0
Pixels=()

# keys_points FILE X Y [X Y...]: Pixels gets their colours, as R,G,B, read
# in one pass.
keys_points() {
    e2e_points "$@"
}

keys_stub_opener() {
    mkdir -p "$KeysBin"
    # Written whole, then renamed, so that a poll never reads half of it.
    cat >"$KeysBin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$E2E_TMP/opener.args.tmp"
mv "$E2E_TMP/opener.args.tmp" "$E2E_TMP/opener.args"
EOF
    chmod +x "$KeysBin/xdg-open"
}

# keys_untouched: a fresh screenshot shows all ten nozzles at home and no
# ring; Seen says what it shows.
keys_untouched() {
    keys_look
    local Items=() I
    for I in {1..10}; do
        Items+=(nozzle@$I)
    done
    keys_seen "${Items[@]}" ring@1
    [[ "$Seen" == "$(printf 'nozzle@%d:1 ' {1..10})ring@1:none" ]]
}

# keys_look: a fresh screenshot in Shot.
keys_look() {
    KeysShots=$((KeysShots + 1))
    Shot="keys$KeysShots.ppm"
    keys_shot "$Shot"
}

# keys_ring LEFT TOP: prints solid, dashed or none for the ring round the
# 24 by 24 place at LEFT, TOP of the content in Shot: two black pixels
# hugging it and one white outside them, the black broken by white where
# the place takes no drop.
keys_ring() {
    e2e_pixels "$Shot" $((X + $1 - 3)) $((Y + $2 - 3)) 30 30 | awk -F, '
        { I = (NR - 1) % 30; J = int((NR - 1) / 30)
          Black = $1 < 48 && $2 < 48 && $3 < 48; White = $1 > 207 && $2 > 207 && $3 > 207
          if (I == 0 || I == 29 || J == 0 || J == 29) { Outer++; if (White) OuterWhite++ }
          else if (I <= 2 || I >= 27 || J <= 2 || J >= 27) { Inner++; if (Black) InnerBlack++; else if (White) InnerWhite++ } }
        END { if (OuterWhite != Outer || InnerBlack + InnerWhite != Inner) print "none"
              else if (InnerBlack == Inner) print "solid"
              else if (InnerBlack * 4 >= Inner && InnerWhite * 4 >= Inner) print "dashed"
              else print "none" }'
}

# keys_nozzle LEFT TOP: prints 1 when Shot has a nozzle exactly there: the
# outline at both ends of its middle row with the fill between, else 0.
keys_nozzle() {
    local L=$((X + $1)) M=$((Y + $2 + 12))
    keys_points "$Shot" "$L" "$M" $((L + 4)) "$M" $((L + 23)) "$M"
    if e2e_color_near "${Pixels[0]}" "$KeysBlack" 24 && e2e_color_near "${Pixels[2]}" "$KeysBlack" 24 \
        && { e2e_color_near "${Pixels[1]}" "$KeysTan" 4 || e2e_color_near "${Pixels[1]}" "$KeysBlue" 4; }; then
        echo 1
    else
        echo 0
    fi
}

# The blue of the footer's text and of its focus rectangle, as the box
# round all of it: W H LEFT TOP.
keys_footer_box() {
    local Box
    Box="$(convert "$(e2e_path "$Shot")" -crop "${W}x20+$X+$((Y + H - 20))" +repage \
        -fuzz 30% -fill black -opaque blue -fill white +opaque black -format '%@' info:)"
    [[ "$Box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "0 0 0 0"; return; }
    echo "${BASH_REMATCH[@]:1}"
}

# The button's frame, read at the middle of its top edge.
keys_frame() {
    keys_points "$Shot" $((X + $1)) $((Y + $2))
    echo "${Pixels[0]}"
}

# keys_first_look: the window as the program first shows it, with the focus
# on Start and nothing drawn for it yet; what the focus changes is read
# against this.
keys_first_look() {
    keys_look
    FirstShot="$Shot"
    KeysFrame="$(keys_frame 871 16)"
    read -r -a KeysText < <(keys_footer_box)
    ((KeysText[0] > 200)) || e2e_fail "no footer text in the first look ($Shot)"
}

# keys_seen ITEM...: what Shot shows, in Seen, one word an item. The items
# are start, stop (its frame shows the focus: 1 or 0), footer (a focus
# rectangle round its text: 1 or 0), ring@ID or ring@LEFT,TOP (solid,
# dashed, none), nozzle@ID or nozzle@LEFT,TOP (1 or 0) and text (1 when the
# text box looks as at first).
keys_seen() {
    local Item What Where L T Box
    Seen=""
    for Item in "$@"; do
        What="${Item%@*}" Where="${Item#*@}"
        if [[ "$Where" =~ ^([0-9]+),([0-9]+)$ ]]; then
            L="${BASH_REMATCH[1]}" T="${BASH_REMATCH[2]}"
        elif [[ "$Where" =~ ^[0-9]+$ ]]; then
            L="${KeysLeft[Where]}" T="${KeysTop[Where]}"
        fi
        case "$What" in
            start) e2e_color_near "$(keys_frame 712 16)" "$KeysFrame" 24 && Seen+=" start:0" || Seen+=" start:1" ;;
            stop) e2e_color_near "$(keys_frame 871 16)" "$KeysFrame" 24 && Seen+=" stop:0" || Seen+=" stop:1" ;;
            footer)
                read -r -a Box < <(keys_footer_box)
                if ((Box[2] < KeysText[2] && Box[3] < KeysText[3]
                    && Box[2] + Box[0] > KeysText[2] + KeysText[0] && Box[3] + Box[1] > KeysText[3] + KeysText[1])); then
                    Seen+=" footer:1"
                else
                    Seen+=" footer:0"
                fi
                ;;
            ring) Seen+=" $Item:$(keys_ring "$L" "$T")" ;;
            nozzle) Seen+=" $Item:$(keys_nozzle "$L" "$T")" ;;
            text)
                # The text box at its place from (656, 48), 305 by 497.
                local Differ
                Differ="$(compare -metric AE -extract "305x497+$((X + 656))+$((Y + 48))" \
                    "$(e2e_path "$Shot")" "$(e2e_path "$FirstShot")" null: 2>&1)" || true
                [[ "$Differ" == 0 ]] && Seen+=" text:1" || Seen+=" text:0"
                ;;
            *) e2e_fail "keys_seen: no such item $Item" ;;
        esac
    done
    Seen="${Seen# }"
}

keys_shows() {
    local Expected="$1"
    shift
    keys_look
    keys_seen "$@"
    [[ "$Seen" == "$Expected" ]]
}

# keys_expect WHAT EXPECTED ITEM...: waits a few seconds for the screen to
# show EXPECTED (as keys_seen puts it) after the keys of WHAT.
keys_expect() {
    local What="$1" Expected="$2"
    shift 2
    e2e_poll 5 keys_shows "$Expected" "$@" \
        || e2e_fail "$What: the screen shows \"$Seen\" ($Shot), expected \"$Expected\""
}

keys_focus_round() {
    # Start has the focus in a new window: Tab goes to Stop, then to the
    # text box, which lets the next Tab go on to the plan, where nozzle 1
    # has the ring, and the text box's text stays as it was.
    keys_send Tab
    keys_expect "Tab from Start" "start:0 stop:1 footer:0 ring@1:none" start stop footer ring@1
    keys_send Tab
    keys_expect "Tab from Stop" "start:0 stop:0 footer:0 ring@1:none" start stop footer ring@1
    keys_send Tab
    keys_expect "Tab from the text box" "start:0 stop:0 footer:0 ring@1:solid ring@2:none text:1" \
        start stop footer ring@1 ring@2 text
    keys_send Tab
    keys_expect "Tab from the plan" "start:0 footer:1 ring@1:none" start footer ring@1
    keys_send Tab
    keys_expect "Tab from the footer" "start:1 footer:0 ring@1:none" start footer ring@1
    # And back: Shift+Tab from Start to the footer, the plan, the text box;
    # Ctrl+Tab leaves the text box too.
    keys_send shift+Tab
    keys_expect "Shift+Tab from Start" "start:0 footer:1 ring@1:none" start footer ring@1
    keys_send shift+Tab
    keys_expect "Shift+Tab from the footer" "footer:0 ring@1:solid" footer ring@1
    keys_send shift+Tab
    keys_expect "Shift+Tab from the plan" "stop:0 ring@1:none" stop ring@1
    keys_send ctrl+Tab
    keys_expect "Ctrl+Tab from the text box" "stop:0 footer:0 ring@1:solid text:1" stop footer ring@1 text
}

keys_among_nozzles() {
    keys_send Right Down
    keys_expect "Right, Down from nozzle 1" "ring@1:none ring@3:solid" ring@1 ring@3
    keys_send Up
    keys_expect "Up from nozzle 3" "ring@3:none ring@2:solid" ring@3 ring@2
    keys_send End
    keys_expect "End" "ring@2:none ring@10:solid" ring@2 ring@10
    keys_send Left
    keys_expect "Left from nozzle 10" "ring@10:none ring@9:solid" ring@10 ring@9
    # The plan keeps the nozzle that had its focus for the next time.
    keys_send Tab
    keys_expect "Tab from nozzle 9" "footer:1 ring@9:none" footer ring@9
    keys_send shift+Tab
    keys_expect "Shift+Tab back to the plan" "footer:0 ring@1:none ring@9:solid" footer ring@1 ring@9
    keys_send Home
    keys_expect "Home" "ring@9:none ring@1:solid" ring@9 ring@1
}

# Nozzle 1 picked up with Space, carried 43 right and 19 down, dropped with
# Space. Then three moves that leave it where it is: one dropped with Enter
# off the plan, where the place shows that it takes no drop; one let go with
# Esc; one cut short by Tab.
keys_move() {
    local L="${KeysLeft[1]}" T="${KeysTop[1]}"
    local ToL=$((L + 43)) ToT=$((T + 19))
    keys_send space shift+Right shift+Right shift+Right shift+Right Right Right Right shift+Down shift+Down Up
    keys_expect "Space, 43 right and 19 down" "nozzle@1:1 ring@1:solid ring@$ToL,$ToT:solid nozzle@$ToL,$ToT:0" \
        nozzle@1 ring@1 ring@$ToL,$ToT nozzle@$ToL,$ToT
    keys_send space
    keys_expect "Space to drop" "nozzle@1:0 ring@1:none nozzle@$ToL,$ToT:1 ring@$ToL,$ToT:solid" \
        nozzle@1 ring@1 nozzle@$ToL,$ToT ring@$ToL,$ToT
    KeysLeft[1]="$ToL" KeysTop[1]="$ToT"
    e2e_log "nozzle 1 moved from the keyboard from $L,$T to $ToL,$ToT"

    # 250 left puts the drag point off the picture, on the window's own
    # ground, which takes no drop.
    local Off=$((ToL - 250)) Keys=(space) I
    for I in {1..25}; do
        Keys+=(shift+Left)
    done
    keys_send "${Keys[@]}"
    keys_expect "Space, 250 left" "ring@1:solid ring@$Off,$ToT:dashed" ring@1 ring@$Off,$ToT
    keys_send Return
    keys_expect "Enter where no drop is taken" "nozzle@1:1 ring@1:solid ring@$Off,$ToT:none nozzle@$Off,$ToT:0" \
        nozzle@1 ring@1 ring@$Off,$ToT nozzle@$Off,$ToT

    local Down=$((ToT + 30))
    keys_send space shift+Down shift+Down shift+Down
    keys_expect "Space, 30 down" "ring@1:solid ring@$ToL,$Down:solid" ring@1 ring@$ToL,$Down
    keys_send Escape
    keys_expect "Esc" "nozzle@1:1 ring@1:solid ring@$ToL,$Down:none nozzle@$ToL,$Down:0" \
        nozzle@1 ring@1 ring@$ToL,$Down nozzle@$ToL,$Down

    # Tab takes the focus away, which ends the move as Esc does.
    local Right=$((ToL + 30))
    keys_send space shift+Right shift+Right shift+Right
    keys_expect "Space, 30 right" "ring@1:solid ring@$Right,$ToT:solid" ring@1 ring@$Right,$ToT
    keys_send Tab
    keys_expect "Tab during a move" "footer:1 nozzle@1:1 ring@1:none ring@$Right,$ToT:none nozzle@$Right,$ToT:0" \
        footer nozzle@1 ring@1 ring@$Right,$ToT nozzle@$Right,$ToT
}

keys_opened() {
    [[ -s "$E2E_TMP/opener.args" ]]
}

# The footer has the focus: its key opens the address, the opener getting it
# as its one argument.
keys_footer() {
    rm -f "$E2E_TMP/opener.args"
    keys_send "$1"
    e2e_poll 5 keys_opened || e2e_fail "$1 on the footer started no opener"
    printf '%s\n' 1 "$KeysAddress" | cmp -s - "$E2E_TMP/opener.args" \
        || e2e_fail "$1 on the footer did not give the opener the address as one argument: $(cat "$E2E_TMP/opener.args")"
    e2e_log "$1 on the footer opened $KeysAddress"
}

# keys_fired: Shot shows nozzle 1 blue at its place and the rest tan; the
# time of the shot is in ShotStart and ShotEnd.
keys_fired() {
    ShotStart="$(e2e_now_ms)"
    keys_look
    ShotEnd="$(e2e_now_ms)"
    e2e_nozzle_states "$Shot" KeysLeft KeysTop
    [[ "$State" == bttttttttt ]] && return 0
    [[ "$State" == tttttttttt ]] || e2e_fail "after Start the nozzles show $State (t tan, b blue) in $Shot"
    Before="$ShotStart"
    return 1
}

# Start pressed with its key: nozzle 1, at its new place, fires a second
# later, as after a click.
keys_start() {
    keys_send Tab
    keys_expect "Tab from the footer" "start:1 footer:0" start footer
    local TriggerLo TriggerHi
    TriggerLo="$(e2e_now_ms)"
    keys_send "$1"
    TriggerHi="$(e2e_now_ms)"
    Before="$TriggerLo"
    e2e_poll 4 keys_fired || e2e_fail "nozzle 1 did not fire after $1 on Start: the nozzles show $State ($Shot)"
    local Soonest=$((ShotEnd - TriggerLo)) Latest=$((Before - TriggerHi))
    e2e_log "$1 on Start: nozzle 1 fired after ${Latest}..${Soonest} ms"
    ((Soonest >= ${KeysSoonestMs:-1000})) || e2e_fail "nozzle 1 fired too soon after $1 on Start: at most $Soonest ms"
    ((Latest <= 2000)) || e2e_fail "nozzle 1 fired too late after $1 on Start: at least $Latest ms"
}

keys_walk() {
    keys_focus_round
    keys_among_nozzles
    keys_move
    keys_footer "$2"
    keys_start "$1"
}
