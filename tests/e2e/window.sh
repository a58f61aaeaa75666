#!/usr/bin/env bash
# The window as it first appears: maximised, with its exact title, the ten
# idle nozzles at their places on the plan, the pale yellow text box, and the
# footer along the bottom edge, which stays there when the window is restored;
# a close then ends the program with status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Title='Jettora  Version 2.0'
Idle=206,177,77
Outline=0,0,0
PaleYellow=255,255,221

e2e_start_x
e2e_start_app
Wid="$(e2e_wait_window '^Jettora  Version 2\.0$')"

e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" \
    || e2e_fail "the window is not maximised: $(e2e_window_size "$Wid"), $(xprop -id "$Wid" _NET_WM_STATE)"

# The search above matches a pattern; these compare the whole title, so a
# trailing character or a single space would show.
NetName="$(xprop -id "$Wid" _NET_WM_NAME)"
[[ "$NetName" == "_NET_WM_NAME(UTF8_STRING) = \"$Title\"" ]] \
    || e2e_fail "the title is wrong: $NetName"
Name="$(xdotool getwindowname "$Wid")"
[[ "$Name" == "$Title" ]] || e2e_fail "the window name is \"$Name\", expected \"$Title\""

read -r X Y < <(e2e_client_origin "$Wid")

# check_* succeed or say what is wrong in Why, so that a poll can retry them
# while the window manager and the program settle.
Why=""

# The number sits at the centre, so the fill is read left of it; the left
# end of the middle row is the outline.
check_nozzles_at_home() {
    local Shot="$1" I Fill Edge
    for I in {1..10}; do
        Fill="$(e2e_pixel "$Shot" $((X + NozzleLeft[I] + 4)) $((Y + NozzleTop[I] + 12)))"
        e2e_color_near "$Fill" "$Idle" 4 || { Why="nozzle $I is filled $Fill in $Shot, expected $Idle"; return 1; }
        Edge="$(e2e_pixel "$Shot" $((X + NozzleLeft[I])) $((Y + NozzleTop[I] + 12)))"
        e2e_color_near "$Edge" "$Outline" 24 || { Why="nozzle $I has no outline in $Shot: $Edge"; return 1; }
    done
}

# The footer's blue underlined text lies in the bottom 20 rows of the client
# area, centred on its width W of H rows.
check_footer_at_bottom() {
    local Shot="$1" W="$2" H="$3" Box BoxW BoxX Centre
    Box="$(convert "$(e2e_path "$Shot")" -crop "${W}x20+$X+$((Y + H - 20))" +repage \
        -fuzz 30% -fill black -opaque blue -fill white +opaque black -format '%@' info:)"
    [[ "$Box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] \
        || { Why="no footer text in the bottom 20 rows of $Shot ($Box)"; return 1; }
    BoxW="${BASH_REMATCH[1]}"
    BoxX="${BASH_REMATCH[3]}"
    ((BoxW > 200 && BoxW < W)) || { Why="the footer text in $Shot is $BoxW pixels wide"; return 1; }
    Centre=$((BoxX + BoxW / 2))
    ((Centre >= W / 2 - 4 && Centre <= W / 2 + 4)) \
        || { Why="the footer text in $Shot is centred at $Centre of $W"; return 1; }
}

check_window() {
    e2e_shot "$1" && check_nozzles_at_home "$1" && check_footer_at_bottom "$@"
}

read -r W H < <(e2e_window_size "$Wid")
e2e_poll "$E2E_TIMEOUT" check_window maximised.png "$W" "$H" || e2e_fail "$Why"

# The text fills most rows of the box, but the rows between its lines and the
# empty lines between paragraphs are bare background: some full rows across
# the middle of the box must be pale yellow from end to end.
BareRows="$(convert "$(e2e_path maximised.png)" -crop "200x470+$((X + 700))+$((Y + 60))" +repage \
    -fuzz 1.5% -fill white -opaque "rgb($PaleYellow)" -fill black +opaque white \
    -scale '1x470!' -depth 8 txt:- | grep -c '#FFFFFF' || true)"
((BareRows >= 20)) || e2e_fail "only $BareRows rows of the text box are bare pale yellow $PaleYellow"

# Openbox restores the window to the size and place its layout gives.
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool key alt+F5
restored() {
    local State W H
    State="$(xprop -id "$Wid" _NET_WM_STATE)"
    read -r W H < <(e2e_window_size "$Wid")
    [[ "$State" != *MAXIMIZED* ]] && ((W == 982 && H == 652))
}
e2e_poll "$E2E_TIMEOUT" restored \
    || e2e_fail "the window was not restored: $(e2e_window_size "$Wid"), $(xprop -id "$Wid" _NET_WM_STATE)"
read -r X Y < <(e2e_client_origin "$Wid")
e2e_poll "$E2E_TIMEOUT" check_window restored.png 982 652 || e2e_fail "$Why"

# Closed as a user would, it ends with status 0: under the sanitizers, with
# nothing left unfreed.
xdotool key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
e2e_log "passed"
