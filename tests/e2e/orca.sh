#!/usr/bin/env bash
# What a blind user hears: the screen reader Orca, mouse review on, runs
# against the real program on its own X server and session bus, and the
# check reads what Orca speaks from Orca's own log.
#
# The cases run in the order of Cases, on one program and one Orca; each
# leaves the window active, the run stopped and the pointer on the window.
# A case named in Pending is written but not run, and says so: it holds
# what a listener should hear once the program gets there. What the
# program announces is judged by what the stand-in voice played to its
# end, and when; what Orca says of its own, by what Orca spoke.
# JETTORA_ORCA_CASES="..." runs the named cases instead, "all" every one; JETTORA_ORCA_KEEP_GOING=1 goes on past
# what Orca did not say, naming what it said instead, and fails at the end.
#
# Orca runs once per user. When this user already runs one, the check says
# so and is skipped (status 77): it never replaces a screen reader.
set -euo pipefail

OrcaSkipStatus=77

if [[ -z "${JETTORA_ORCA_SESSION:-}" ]]; then
    if Other="$(pgrep -u "$(id -u)" -x orca)"; then
        echo "e2e_orca: skipped: Orca already runs for this user (pid ${Other//$'\n'/, })"
        exit "$OrcaSkipStatus"
    fi
    # Each run gets its own session bus, left with the script.
    exec env JETTORA_ORCA_SESSION=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

Here="$(dirname "${BASH_SOURCE[0]}")"
source "$Here/lib.sh"
# Orca's speech takes as long as a person's voice, so the cases hear what a
# listener hears, and when.
OrcaVoice=standin
source "$Here/orca_lib.sh"

Cases=(start tab_to_stop mouse_review focused_switch run deactivated drop cancelled_drag overlap tab_round key_move
    run_key_move nozzle_run slow_voice)
Pending=()

# What Orca says, as extended regular expressions over one utterance.
FrameSpeech='^Jettora  Version 2\.0 frame'
StartSpeech='^Start push button'
StopSpeech='^Stop push button'
# Mouse review: on nozzles 1 and 2 at their places, and on the bare picture.
Nozzle1Speech='Nozzle 1\b'
Nozzle2Speech='Nozzle 2\b'
PictureSpeech='Fountain plan'
# Any one cycle.
CycleSpeech='Nozzle [0-9]+ (firing|idle), average [0-9]'
# What the voice begins to say of a run is about one of its last three
# cycles, and the newest state is heard at least every 15 seconds.
CycleLagCycles=3
NewestSeconds=15
# Say-all in the text box from its top, during a run: its first three lines
# are 20 words, heard within 12 seconds at 180 words a minute; a slower
# voice reads as many fewer.
SayAllWords=20
SayAllSeconds=12
# Caret moves a letter at a time in the text box during a run, a little
# more than a second apart: the run leaves them at most one cycle line,
# which a key would cut.
CaretKeys=5
CaretCycleLines=1
Rest1Speech='Nozzle 1 at x 168, y 128 on the plan'
Cancel1Speech='Drag of nozzle 1 cancelled'
# Nozzle 1, grabbed at its centre and dropped with its centre on client
# point 120,450: its top left corner stands at 60,430 on the plan, whose own
# top left corner is at client point 48,8.
DropSpeech='Nozzle 1\b.*\b60\b.*\b430\b'
CancelSpeech='[Cc]ancel'
# Mouse review where nozzle 1 lies half under nozzle 10 (nozzles stack in
# the order they joined the window, nozzle 10 on top), and on the part of
# nozzle 1 left bare.
OverlapTopSpeech='Nozzle 10\b'
OverlapBareSpeech='Nozzle 1\b'
# The keyboard: the plan's stop speaks the nozzle it focuses, the footer is
# a link; a move from the keys is spoken at the pick-up, where the keys come
# to rest, and at the drop or the cancel. Nozzle 2 stands at 424,128 in the
# client area, 376,120 on the plan.
TextBoxSpeech='text'
FocusNozzle1Speech='^Nozzle 1 image'
FocusNozzle2Speech='^Nozzle 2 image'
FooterSpeech='Jettora by its author.*link'
PickUpSpeech='Nozzle 2 picked up'
RestSpeech='Nozzle 2 at x 376, y 120 on the plan'
MovedRestSpeech='Nozzle 2 at x 379, y 130 on the plan'
KeyDropSpeech='Nozzle 2 dropped at x 379, y 130 on the plan'
KeyCancelSpeech='Drag of nozzle 2 cancelled'
# Orca reads the focused nozzle as it switches; the window adds its state.
FocusedSwitchSpeech='^(notification )?(firing|idle), average [0-9]'
# During a run, a keyboard move's resting place and its cancel each begin
# to be heard within 2 s of the key that made them, and are heard to the
# end; the keys reach Orca first. The keys go to the nozzle the plan's stop
# focuses, wherever the cases before left it.
AnyRestSpeech='Nozzle [0-9]+ at x [0-9]+, y [0-9]+ on the plan'
AnyPickUpSpeech='Nozzle [0-9]+ picked up'
AnyKeyCancelSpeech='Drag of nozzle [0-9]+ cancelled'
AnyFocusNozzleSpeech='^Nozzle ([0-9]+) image'
KeyHeardSeconds=2
# Cases with a run listen in a person's voice, JETTORA_ORCA_VOICE_RATE or
# 180 words a minute, since how often the run is spoken depends on it; the
# others hear their few words to the end in a quicker one, which keeps the
# check short.
RunCases=" focused_switch run deactivated run_key_move nozzle_run slow_voice "
PersonRate="${JETTORA_ORCA_VOICE_RATE:-180}"
QuickRate=360
# A run with the focus on a nozzle, and a run heard in a slower voice.
NozzleRunSeconds=20
SlowRunSeconds=30
SlowVoiceRate=110
# A switch comes a second after the one before, and is spoken once what was
# spoken before can have been heard, three seconds at most after a run's
# last; the rest is room for a loaded machine.
CycleSeconds=5

OX=0
OY=0
Wid=""
# Where nozzle 1's centre is, in the client area, as the cases leave it.
Nozzle1X=$((NozzleLeft[1] + 12))
Nozzle1Y=$((NozzleTop[1] + 12))

# at CLIENT_X CLIENT_Y: prints the screen point.
at() {
    echo "$((OX + $1)) $((OY + $2))"
}

# rest_on CLIENT_X CLIENT_Y
rest_on() {
    orca_rest_pointer $(at "$1" "$2")
}

click_on() {
    xdotool mousemove --sync $(at "$1" "$2") click 1
}

# Start and Stop, at their centres.
click_start() {
    click_on 712 28
}
click_stop() {
    click_on 871 28
}

# Stop takes the focus, and the switch the run was waiting for still comes
# and is spoken; then the run is over and nothing more is said of it.
stop_run() {
    orca_mark
    click_stop
    orca_wait_spoken "$StopSpeech"
    orca_wait_spoken "$CycleSpeech" "$CycleSeconds"
}

active() {
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$Wid" ]]
}

activate() {
    timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
    e2e_poll "$E2E_TIMEOUT" active || e2e_fail "the window did not become active"
}

# The window's first words, spoken as it came up with the focus on Start.
case_start() {
    OrcaMark=0
    orca_wait_spoken "$FrameSpeech"
    orca_wait_spoken "$StartSpeech"
}

case_tab_to_stop() {
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$StopSpeech"
    orca_mark
    xdotool key shift+Tab
    orca_wait_spoken "$StartSpeech"
}

# Nozzle 1 and nozzle 2 at their centres, then the picture far from any
# nozzle; the pointer first rests on the Stop button, so that even a picture
# heard last time is heard again.
case_mouse_review() {
    rest_on 871 28
    orca_mark
    rest_on $((NozzleLeft[1] + 12)) $((NozzleTop[1] + 12))
    orca_wait_spoken "$Nozzle1Speech"
    orca_mark
    rest_on $((NozzleLeft[2] + 12)) $((NozzleTop[2] + 12))
    orca_wait_spoken "$Nozzle2Speech"
    orca_mark
    rest_on 100 500
    orca_wait_spoken "$PictureSpeech"
}

# cycles_spoken N: Orca has spoken N cycles since the mark.
cycles_spoken() {
    (($(orca_spoken | grep -cE "$CycleSpeech") >= $1))
}

# The run's switches since time FROM, as Orca was told of them: each
# nozzle's change of state, with the average the label reads after it (its
# name changes only when the average does), as TIME NOZZLE AVERAGE.
switches_since() {
    orca_events_at 'state-changed:checked for \[image \| Nozzle|accessible-name for \[label \| Avg\. Nbr\. On:' 0 \
        | awk -F '\t' -v From="$1" '
            match($2, /checked for \[image \| Nozzle [0-9]+\]/) {
                if (Count)
                    print Line[Count] " " Average
                if ($1 < From) {
                    Count = 0
                    next
                }
                Nozzle = substr($2, RSTART + 28, RLENGTH - 29)
                Line[++Count] = $1 " " Nozzle
                next
            }
            match($2, /On: *[0-9]+[.,][0-9]+\]/) {
                Average = substr($2, RSTART + 3, RLENGTH - 4)
                sub(/^ +/, "", Average)
                sub(",", ".", Average)
            }
            END {
                if (Count)
                    print Line[Count] " " Average
            }'
}

# check_no_backlog FROM [NEWEST [FOCUSED]]: every cycle line the voice began
# since time FROM told of one of the last CycleLagCycles switches when it
# began, and the listener heard one at least every NEWEST seconds
# (NewestSeconds unless given or empty), from the first switch since FROM
# until now. A line tells of the latest switch before it began of the
# nozzle it names that left the average it names. With the focus on nozzle
# FOCUSED, Orca names it as it switches and the window adds its state: a
# line of that state alone is that nozzle's.
check_no_backlog() {
    local From="$1" Newest="${2:-$NewestSeconds}" Focused="${3:-}" Verdict
    while IFS= read -r Verdict; do
        case "$Verdict" in
            LAG*) e2e_log "${FUNCNAME[1]}: ${Verdict#LAG }" ;;
            *) orca_missed "$Verdict; the voice played: $(orca_pieces_said "$From" | tail -c 1500)" ;;
        esac
    done < <(awk -F '\t' -v Lag="$CycleLagCycles" -v Newest="$Newest" -v Now="$EPOCHREALTIME" -v Cycle="$CycleSpeech" \
        -v Focused="$Focused" '
        FILENAME == ARGV[1] {
            split($0, Switch, " ")
            At[++Switches] = Switch[1]
            Nozzle[Switches] = Switch[2]
            Average[Switches] = Switch[3]
            next
        }
        Focused != "" && $3 ~ /^ *(notification )?(firing|idle), average [0-9]/ {
            $3 = "Nozzle " Focused " " substr($3, match($3, /(firing|idle)/))
        }
        $3 ~ Cycle {
            Said = $3
            if (!match(Said, /Nozzle [0-9]+ (firing|idle), average [0-9]+[.,][0-9]+/))
                next
            Told = substr(Said, RSTART, RLENGTH)
            sub(",", ".", Told)
            split(Told, Word, " ")
            Own = 0
            Newer = 0
            for (I = Switches; I >= 1; --I) {
                if (At[I] > $1)
                    continue
                if (Nozzle[I] == Word[2] && Average[I] == Word[5]) {
                    Own = I
                    break
                }
                ++Newer
            }
            if (!Own)
                printf "\"%s\", begun at %s, tells of no switch before it\n", Said, $1
            else if (Newer >= Lag)
                printf "\"%s\", begun at %s, told of the switch at %s, %d switches old\n", Said, $1, At[Own], Newer
            if (Newer > MostNewer)
                MostNewer = Newer
            Heard[++Lines] = $1
        }
        END {
            Last = Switches ? At[1] : Now
            for (I = 1; I <= Lines; ++I) {
                if (Heard[I] - Last > Newest)
                    printf "no cycle line began for %.1f s before %s\n", Heard[I] - Last, Heard[I]
                Last = Heard[I] > Last ? Heard[I] : Last
            }
            if (Switches && Now - Last > Newest)
                printf "no cycle line began for the last %.1f s\n", Now - Last
            printf "LAG %d cycle lines over %d switches, the oldest %d switches old\n", Lines, Switches, MostNewer
        }' <(switches_since "$From") <(orca_pieces "$From"))
}

# A run started with a click leaves the focus on Start. A switch is spoken
# once the listener can have heard what was spoken before, the newest each
# time: Orca never falls behind. Say-all in the text box goes on
# during the run, and a keyboard move during it is heard where it rests.
case_run() {
    local From RunFrom
    orca_mark
    RunFrom="$OrcaMarkTime"
    click_start
    orca_wait_spoken "$CycleSpeech" "$CycleSeconds"
    e2e_poll 14 cycles_spoken 2 || orca_missed "Orca spoke no second cycle in 14 s: $(orca_spoken | paste -sd '|')"
    # Say-all from the top of the text box.
    orca_mark
    xdotool key Tab Tab
    orca_wait_spoken "$TextBoxSpeech"
    xdotool key ctrl+Home
    sleep 0.3
    From="$EPOCHREALTIME"
    xdotool key KP_Add
    sleep "$SayAllSeconds"
    local Words
    Words="$(orca_heard "$From" "$(awk -v F="$From" -v S="$SayAllSeconds" 'BEGIN { printf "%.6f", F + S }')" \
        | awk -F '\t' '$3 !~ /^ *(notification|Nozzle [0-9]+ (firing|idle))/' | wc -l)"
    local Wanted=$((SayAllWords * PersonRate / 180))
    ((Words >= Wanted)) \
        || orca_missed "say-all read $Words words of the text box in $SayAllSeconds s; heard: $(orca_heard "$From" | cut -f2 | paste -sd ' ')"
    e2e_log "run: say-all read $Words words in $SayAllSeconds s"
    # The caret a letter at a time, each key answered by its letter.
    local Key Lines
    From="$EPOCHREALTIME"
    for ((Key = 0; Key < CaretKeys; ++Key)); do
        xdotool key Right
        sleep 1.2
    done
    Lines="$(orca_pieces "$From" | awk -F '\t' -v Cycle="$CycleSpeech" '$3 ~ Cycle' | wc -l)"
    ((Lines <= CaretCycleLines)) \
        || orca_missed "$Lines cycle lines began during $CaretKeys caret moves; the voice played: $(orca_pieces_said "$From")"
    e2e_log "run: $Lines cycle lines began during $CaretKeys caret moves"
    # A keyboard move's resting place, which no cycle cancels.
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$FocusNozzle1Speech"
    orca_mark
    xdotool key space
    orca_wait_spoken "$Rest1Speech" "$CycleSeconds"
    orca_mark
    xdotool key Escape
    orca_wait_spoken "$Cancel1Speech"
    check_no_backlog "$RunFrom"
    stop_run
}

# A run left in the background keeps quiet, and speaks again once its
# window is active again.
case_deactivated() {
    orca_mark
    click_start
    orca_wait_spoken "$CycleSpeech" "$CycleSeconds"
    xmessage -geometry +900+600 "other work" >>"$E2E_TMP/xmessage.log" 2>&1 &
    local Other=$! OtherWid
    OtherWid="$(e2e_wait_window '^xmessage$')"
    timeout 10 xdotool windowactivate --sync "$OtherWid" || e2e_fail "cannot activate another window"
    orca_expect_silent "$CycleSpeech"
    e2e_stop "$Other"
    activate
    orca_mark
    # A key press stops Orca and so frees the listener: the next switch is
    # spoken as it comes, with no pause left from before.
    xdotool key shift
    orca_wait_spoken "$CycleSpeech" "$CycleSeconds"
    stop_run
}

# drag X Y [X Y]... : presses at the first client point, moves through the
# others, and releases at the last one.
drag() {
    local Steps=(mousemove $(at "$1" "$2") sleep 0.1 mousedown 1 sleep 0.1)
    shift 2
    while (($# >= 2)); do
        Steps+=(mousemove $(at "$1" "$2") sleep 0.1)
        shift 2
    done
    xdotool "${Steps[@]}" mouseup 1
}

# Nozzle 1, grabbed at its centre, onto the picture at client point 120,450.
case_drop() {
    orca_mark
    drag "$Nozzle1X" "$Nozzle1Y" 200 250 160 380 120 450
    Nozzle1X=120 Nozzle1Y=450
    orca_wait_heard "$DropSpeech"
}

# Esc while the button is held ends the drag; nozzle 1 stays where it was.
case_cancelled_drag() {
    orca_mark
    xdotool mousemove $(at "$Nozzle1X" "$Nozzle1Y") sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove $(at 250 520) sleep 0.1 mousemove $(at 300 560) sleep 0.1 \
        key Escape sleep 0.1 mouseup 1
    orca_wait_heard "$CancelSpeech"
}

# Nozzle 1 dropped half under nozzle 10: the pointer on both hears the one
# on top, the one a press there would take.
case_overlap() {
    local X10=$((NozzleLeft[10] + 12)) Y10=$((NozzleTop[10] + 12))
    drag "$Nozzle1X" "$Nozzle1Y" $((X10 + 6)) $((Y10 + 6)) $((X10 + 12)) "$Y10"
    Nozzle1X=$((X10 + 12)) Nozzle1Y=$Y10
    rest_on 871 28
    orca_mark
    rest_on $((X10 + 6)) "$Y10"
    orca_wait_spoken "$OverlapTopSpeech"
    orca_mark
    rest_on $((X10 + 20)) "$Y10"
    orca_wait_spoken "$OverlapBareSpeech"
}

# The text box is reached by a click; Tab then goes to the plan, where the
# arrows go from nozzle to nozzle, on to the footer and round to Start.
case_tab_round() {
    click_on 800 300
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$FocusNozzle1Speech"
    orca_mark
    xdotool key Right
    orca_wait_spoken "$FocusNozzle2Speech"
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$FooterSpeech"
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$StartSpeech"
    orca_mark
    xdotool key Tab Tab
    orca_wait_spoken "$TextBoxSpeech"
    orca_mark
    xdotool key shift+Tab
    orca_wait_spoken "$StopSpeech"
}

# Nozzle 2, focused last, picked up, carried 3 right and 10 down, and
# dropped; then picked up again and the move cancelled.
case_key_move() {
    # Not where the case before clicked: a pointer already there would make
    # xdotool wait for a move that never comes.
    click_on 800 320
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$FocusNozzle2Speech"
    orca_mark
    xdotool key Home
    orca_wait_spoken "$FocusNozzle1Speech"
    orca_mark
    xdotool key Right
    orca_wait_spoken "$FocusNozzle2Speech"
    orca_mark
    xdotool key space
    orca_wait_heard "$PickUpSpeech"
    orca_wait_heard "$RestSpeech"
    orca_mark
    xdotool key Right Right Right shift+Down
    orca_wait_heard "$MovedRestSpeech"
    orca_mark
    xdotool key space
    orca_wait_heard "$KeyDropSpeech"
    orca_mark
    xdotool key space Right Escape
    orca_wait_heard "$KeyCancelSpeech"
    # A click on another nozzle ends a move too, and says so; the click
    # itself moves nothing and is no drop.
    orca_mark
    xdotool key space
    orca_wait_spoken "$PickUpSpeech"
    xdotool key Right
    click_on "$Nozzle1X" "$Nozzle1Y"
    orca_wait_heard "$KeyCancelSpeech"
    orca_expect_silent 'dropped' 1
}

# The focus on nozzle 1 while a run switches it, as the first cycle of a
# fresh program does: the switch is heard, though the cycle before it (none
# here) would keep a switch elsewhere waiting.
case_focused_switch() {
    orca_mark
    click_start
    xdotool key Tab Tab Tab Home
    orca_wait_spoken "$FocusNozzle1Speech"
    orca_wait_spoken "$FocusedSwitchSpeech" "$CycleSeconds"
    stop_run
}

# focus_plan: from Start, Tab by Tab to the plan's stop, each after Orca
# has spoken the focus the one before gave; FocusedNozzle is the nozzle it
# focuses.
FocusedNozzle=""
focus_plan() {
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$StopSpeech"
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$TextBoxSpeech"
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$AnyFocusNozzleSpeech"
    [[ "$(orca_spoken | grep -E -m1 "$AnyFocusNozzleSpeech")" =~ $AnyFocusNozzleSpeech ]]
    FocusedNozzle="${BASH_REMATCH[1]}"
}

# heard_in_time REGEX MOMENT: a piece matching REGEX, begun since the mark,
# is played to its end, and began within KeyHeardSeconds of MOMENT.
heard_in_time() {
    local Regex="$1" Moment="$2" Begun
    orca_wait_heard "$Regex"
    Begun="$(orca_heard_at "$Regex")" || return 0
    awk -v M="$Moment" -v B="$Begun" -v L="$KeyHeardSeconds" 'BEGIN { exit !(B - M <= L) }' \
        || orca_missed "/$Regex/ began to be heard $(awk -v M="$Moment" -v B="$Begun" 'BEGIN { printf "%.1f", B - M }') s after its key; the voice played: $(orca_pieces_said)"
}

# key_reached_orca KEY: Orca was told of a press of KEY since the mark.
key_reached_orca() {
    local Told
    Told="$(tail -n "+$((OrcaMark + 1))" "$OrcaLog")"
    grep -qF -- "PROCESS ATSPI_KEY_PRESSED_EVENT: '$1'" <<<"$Told" \
        || orca_missed "Orca was not told of the $1 press"
}

# A keyboard move during a run: each key reaches Orca, which stops speaking
# at it, and where the nozzle comes to rest, and that the move was
# cancelled, are heard in time and to the end.
case_run_key_move() {
    local RunFrom Moment
    orca_mark
    RunFrom="$OrcaMarkTime"
    click_start
    orca_wait_heard "$CycleSpeech"
    focus_plan
    orca_mark
    xdotool key space
    orca_wait_spoken "$AnyPickUpSpeech"
    key_reached_orca space
    orca_mark
    Moment="$EPOCHREALTIME"
    xdotool key Right
    heard_in_time "$AnyRestSpeech" "$Moment"
    key_reached_orca Right
    orca_mark
    Moment="$EPOCHREALTIME"
    xdotool key Escape
    heard_in_time "$AnyKeyCancelSpeech" "$Moment"
    key_reached_orca Escape
    # The move's own words come first: at a slow voice the pick-up, the
    # resting place and the cancel take ten seconds, and the newest state
    # that waits behind them is cut by the Esc that follows.
    check_no_backlog "$RunFrom" $((NewestSeconds + 5))
    stop_run
}

# check_focused_spoken_once NOZZLE MARK: each switch of the focused nozzle
# since line MARK of Orca's log was spoken once, until the next switch: in
# Orca's own reading of the nozzle or in the window's announcement, not both.
check_focused_spoken_once() {
    local Nozzle="$1" Mark="$2" Verdict
    while IFS= read -r Verdict; do
        case "$Verdict" in
            COUNT*) e2e_log "${FUNCNAME[1]}: ${Verdict#COUNT }" ;;
            *) orca_missed "$Verdict" ;;
        esac
    done < <(tail -n "+$((Mark + 1))" "$OrcaLog" | awk -v N="$Nozzle" '
        function settle() {
            if (Open && Said != 1)
                printf "switch %d of the focused nozzle %s, at %s, was spoken %d times%s\n", Switches, N, At, Said, What
            Open = 0
        }
        /object:state-changed:checked for \[image \| Nozzle / {
            settle()
            if (index($0, "[image | Nozzle " N "]")) {
                Open = 1
                ++Switches
                At = $1
                Said = 0
                What = ""
            }
            next
        }
        Open && /SPEECH OUTPUT: / && ($0 ~ ("Nozzle " N " image") || $0 ~ ("Nozzle " N " (firing|idle)")) {
            ++Said
            What = What ": " substr($0, index($0, "SPEECH OUTPUT: ") + 15)
        }
        END {
            settle()
            if (!Switches)
                printf "the focused nozzle %s never switched\n", N
            printf "COUNT %d switches of the focused nozzle %s\n", Switches, N
        }')
}

# nozzle_switches FIRST COUNT: the nozzles that switches FIRST to
# FIRST + COUNT - 1 of the program's life switch, as its fixed sequence
# from the start has it.
nozzle_switches() {
    local First="$1" Count="$2" Seed=0 K
    for ((K = 1; K < First + Count; ++K)); do
        Seed=$(((Seed * 134775813 + 1) & 0xFFFFFFFF))
        if ((K >= First)); then
            echo $(((Seed * 10 >> 32) + 1))
        fi
    done
}

# A run with the focus on a nozzle: its own switches are spoken once, and
# the listener still hears the newest state, never falling behind. The
# nozzle is the one the run switches most often while the case listens,
# which the plan's stop is made to remember before Start takes the focus.
case_nozzle_run() {
    local RunFrom FocusMark Switched Nozzle Step
    Switched="$(orca_events_at 'state-changed:checked for \[image \| Nozzle' 0 | wc -l)"
    Nozzle="$(nozzle_switches $((Switched + 4)) "$NozzleRunSeconds" | sort -n | uniq -c | sort -k1,1nr -k2,2n | awk '{ print $2; exit }')"
    click_on 800 340
    orca_mark
    xdotool key Tab
    orca_wait_spoken "$AnyFocusNozzleSpeech"
    [[ "$(orca_spoken | grep -E -m1 "$AnyFocusNozzleSpeech")" =~ $AnyFocusNozzleSpeech ]]
    for ((Step = BASH_REMATCH[1]; Step != Nozzle; )); do
        orca_mark
        if ((Step < Nozzle)); then
            xdotool key Right
            Step=$((Step + 1))
        else
            xdotool key Left
            Step=$((Step - 1))
        fi
        orca_wait_spoken "^Nozzle $Step image"
    done
    orca_mark
    RunFrom="$OrcaMarkTime"
    click_start
    focus_plan
    [[ "$FocusedNozzle" == "$Nozzle" ]] || orca_missed "the plan's stop focused nozzle $FocusedNozzle, not $Nozzle"
    FocusMark="$OrcaMark"
    sleep "$NozzleRunSeconds"
    check_focused_spoken_once "$FocusedNozzle" "$FocusMark"
    check_no_backlog "$RunFrom" "" "$FocusedNozzle"
    stop_run
}

# A voice slower than a person's usual rate: with the focus on Start the
# listener never falls behind the run.
case_slow_voice() {
    local RunFrom
    orca_voice_rate "$SlowVoiceRate"
    orca_mark
    RunFrom="$OrcaMarkTime"
    click_start
    sleep "$SlowRunSeconds"
    check_no_backlog "$RunFrom"
    stop_run
}

selected_cases() {
    local Case Skip
    if [[ -n "${JETTORA_ORCA_CASES:-}" ]]; then
        [[ "$JETTORA_ORCA_CASES" == all ]] && echo "${Cases[@]}" || echo "$JETTORA_ORCA_CASES"
        return
    fi
    for Case in "${Cases[@]}"; do
        Skip=""
        [[ " ${Pending[*]} " == *" $Case "* ]] && Skip=1
        [[ -n "$Skip" ]] || echo "$Case"
    done
}

orca_private_home
e2e_start_x
orca_start_a11y_bus
orca_start
Started="$(e2e_now_ms)"

e2e_start_app QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window did not take its maximised place"
read -r OX OY < <(e2e_client_origin "$Wid")
activate
# Orca has presented the window once it names the focus; what a case does
# after that is not mixed with the window's first words.
orca_wait_spoken "$StartSpeech" "$E2E_TIMEOUT"

for Case in "${Pending[@]}"; do
    [[ " $(selected_cases | paste -sd ' ') " == *" $Case "* ]] || e2e_log "$Case: pending, not run (JETTORA_ORCA_CASES=$Case runs it)"
done
CaseFrom=0
for Case in $(selected_cases); do
    declare -F "case_$Case" >/dev/null || e2e_fail "no case $Case; cases: ${Cases[*]}"
    CaseStarted="$(e2e_now_ms)"
    [[ "$RunCases" == *" $Case "* ]] && orca_voice_rate "$PersonRate" || orca_voice_rate "$QuickRate"
    "case_$Case"
    # What Orca said since the case before ended, the first case's share
    # from Orca's start.
    e2e_log "$Case: done in $(($(e2e_now_ms) - CaseStarted)) ms; Orca said: $(orca_spoken "$CaseFrom" | paste -sd '|')"
    CaseFrom="$(wc -l <"$OrcaLog")"
done
((OrcaMissed == 0)) || e2e_fail "Orca did not say what $OrcaMissed expectations wanted"
Run=" $(selected_cases | paste -sd ' ') "
NotRun=()
for Case in "${Cases[@]}"; do
    [[ "$Run" == *" $Case "* ]] || NotRun+=("$Case")
done
e2e_log "passed in $(($(e2e_now_ms) - Started)) ms with Orca${NotRun[*]:+; not run: ${NotRun[*]}}"
