#!/usr/bin/env bash
# Firing runs in real time. A click on Start switches nozzle 1 on a second
# later and then follows the program's fixed sequence, one switch a second,
# the average label reading the run's average after each; Stop lets the waiting switch happen
# and then nothing more moves. A fresh program starts a run from the
# keyboard alone, and closing it during a run ends it with status 0 once the
# waiting switch is done.
#
# Times are bounded from the screenshots on either side of a switch, so a
# loaded machine can make a switch look later, never sooner.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/label_lib.sh"

# After each switch from the start of the program: which nozzles fire (f)
# and which are idle (i), and what the label reads.
States=(iiiiiiiiii fiiiiiiiii iiiiiiiiii iiiiiiiifi iifiiiiifi iiiiiiiifi iiiiiififi iiifiififi)
Labels=("Avg. Nbr On: 0.00" "Avg. Nbr. On:  1.00" "Avg. Nbr. On:  0.50" "Avg. Nbr. On:  0.67"
    "Avg. Nbr. On:  1.00" "Avg. Nbr. On:  1.00" "Avg. Nbr. On:  1.17" "Avg. Nbr. On:  1.43")

# A switch shows no sooner than a second after what started its wait, and
# no later than the second bound.
SoonestMs=1000
LatestMs=2000

describe() {
    local State="$1" I Firing="" Other=""
    for I in {1..10}; do
        case "${State:I-1:1}" in
            f) Firing+=" $I" ;;
            i) ;;
            *) Other+=" $I" ;;
        esac
    done
    echo "firing:${Firing:- none}${Other:+, neither colour:$Other}"
}

# snap NAME: takes a screenshot and sets ShotStart and ShotEnd (ms), State
# (f, i or ? for each nozzle) and Label (a digest of the label's pixels).
snap() {
    local File Format="" I Hex Colour
    File="$(e2e_path "$1.ppm")"
    ShotStart="$(e2e_now_ms)"
    import -window root -depth 8 "$File" || e2e_fail "screenshot $1 failed"
    ShotEnd="$(e2e_now_ms)"
    for I in {1..10}; do
        Format+="%[hex:p{$((X + NozzleLeft[I] + 4)),$((Y + NozzleTop[I] + 12))}] "
    done
    read -r -a Hex < <(convert "$File" -depth 8 -format "$Format" -write info:- \
        -crop "${LabelWidth}x$LabelHeight+$((X + LabelLeft))+$((Y + LabelTop))" +repage \
        -format '%#\n' info:- | tr '\n' ' '; echo)
    ((${#Hex[@]} == 11)) || e2e_fail "cannot read the nozzles and the label in $1"
    State=""
    for I in {0..9}; do
        Colour="$((16#${Hex[I]:0:2})),$((16#${Hex[I]:2:2})),$((16#${Hex[I]:4:2}))"
        if e2e_color_near "$Colour" "$Idle" 4; then
            State+=i
        elif e2e_color_near "$Colour" "$Firing" 4; then
            State+=f
        else
            State+="?"
        fi
    done
    Label="${Hex[10]}"
}


idle_and_painted() {
    snap start
    [[ "$State" == "${States[0]}" ]]
}

is_active() {
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$Wid" ]]
}

# open_window: starts the program and waits until its idle window is painted,
# maximised and has the keyboard.
open_window() {
    e2e_start_app
    Wid="$(e2e_wait_window "$Title")"
    e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
    read -r X Y < <(e2e_client_origin "$Wid")
    e2e_poll "$E2E_TIMEOUT" idle_and_painted \
        || e2e_fail "the window never showed ten idle nozzles ($(describe "$State"))"
    label_reads start 0 || e2e_fail "the new window's label does not read \"${Labels[0]}\""
    e2e_poll "$E2E_TIMEOUT" is_active || e2e_fail "the window never became active"
    LabelSeen=("$Label")
}

# await_switch N: waits for the nozzles to show state N, the one before being
# the only other state allowed meanwhile, and bounds its time.
await_switch() {
    e2e_await_switch "$1" "${States[$1]}" "${States[$1 - 1]}"
}

# render_labels: the label as the window paints each text of Labels, from
# the layer itself on this display, in label0.ppm, label1.ppm ...
render_labels() {
    [[ -x "${JETTORA_LABEL_PIXELS:-}" ]] || e2e_fail "no label renderer: set JETTORA_LABEL_PIXELS"
    mkdir -p "$(e2e_path labels)"
    e2e_app_env
    printf '%s\n' "${Labels[@]}" | "${E2E_APP_ENV[@]}" "$JETTORA_LABEL_PIXELS" "$(e2e_path labels)" "$LabelWidth" "$LabelHeight" \
        || e2e_fail "cannot render the label's texts"
}

# read_label N: once its repaint after switch N is complete, within the
# second before the next switch, the label reads the text the run's average
# gives, is the same as after every other switch that reads the same text,
# and differs from those after every switch that does not.
read_label() {
    local N="$1" J
    e2e_poll 1 label_shown "$N" || e2e_fail "after switch $N the label does not read \"${Labels[N]}\""
    LabelSeen[N]="$Label"
    for ((J = 0; J < N; J++)); do
        if [[ "${Labels[J]}" == "${Labels[N]}" ]]; then
            [[ "${LabelSeen[J]}" == "$Label" ]] \
                || e2e_fail "after switch $N the label should read \"${Labels[N]}\" as after switch $J, but it looks different"
        else
            [[ "${LabelSeen[J]}" != "$Label" ]] \
                || e2e_fail "after switch $N the label should read \"${Labels[N]}\", but it looks as after switch $J (\"${Labels[J]}\")"
        fi
    done
}

e2e_start_x
render_labels

# Pointer: Start, six switches, Stop during the seventh one's wait.
open_window
click_at $((656 + 56)) $((16 + 12))
TriggerLo="$ClickLo" TriggerHi="$ClickHi"
for N in {1..6}; do
    await_switch "$N"
    if ((N == 6)); then
        click_at $((814 + 57)) $((16 + 12))
        # TriggerLo is now the last moment before switch 6.
        StopLate=$((ClickHi - TriggerLo))
        e2e_log "Stop clicked at most $StopLate ms after switch 6"
        ((StopLate < SoonestMs - 100)) \
            || e2e_fail "Stop was clicked up to $StopLate ms after switch 6, maybe after the next switch"
    fi
    read_label "$N"
done
await_switch 7
read_label 7

# No further switch: one would come a second after the last.
QuietUntil=$(($(e2e_now_ms) + 2000))
while (($(e2e_now_ms) < QuietUntil)); do
    snap quiet
    [[ "$State" == "${States[7]}" ]] \
        || e2e_fail "after Stop the nozzles went on switching: $(describe "$State")"
    [[ "$Label" == "${LabelSeen[7]}" ]] || e2e_fail "after Stop the label changed"
    sleep 0.1
done

xdotool key alt+F4
e2e_wait_app_exit 5
((E2E_APP_STATUS == 0)) || e2e_fail "the stopped program exited with status $E2E_APP_STATUS"

# Keyboard: Start has the focus in a new program's window, so Space starts
# the same sequence; Alt+F4 during the next wait closes the window after
# that wait's switch.
open_window
TriggerLo="$(e2e_now_ms)"
xdotool key space
TriggerHi="$(e2e_now_ms)"
await_switch 1
read_label 1
CloseHi="$(e2e_now_ms)"
xdotool key alt+F4
e2e_expect_exit_after_switch 1 "$TriggerLo" "$CloseHi" "$SoonestMs"
e2e_log "passed"
