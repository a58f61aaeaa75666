#!/usr/bin/env bash
# The window as it first appears: maximised, with its exact title, the ten
# idle nozzles at their places on the plan, the pale yellow text box, and the
# footer along the bottom edge, which stays there when the window is restored;
# a close then ends the program with status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start_x
e2e_start_app
Wid="$(e2e_wait_window "$Title")"

e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" \
    || e2e_fail "the window is not maximised: $(e2e_window_size "$Wid"), $(xprop -id "$Wid" _NET_WM_STATE)"

# The search above matches a pattern; these compare the whole title, so a
# trailing character or a single space would show.
NetName="$(xprop -id "$Wid" _NET_WM_NAME)"
[[ "$NetName" == "_NET_WM_NAME(UTF8_STRING) = \"$TitleText\"" ]] \
    || e2e_fail "the title is wrong: $NetName"
Name="$(xdotool getwindowname "$Wid")"
[[ "$Name" == "$TitleText" ]] || e2e_fail "the window name is \"$Name\", expected \"$TitleText\""

read -r X Y < <(e2e_client_origin "$Wid")

# check_* succeed or say what is wrong in Why, so that a poll can retry them
# while the window manager and the program settle.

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

check_window() {
    e2e_shot "$1" && check_nozzles_at_home "$1" && e2e_footer_at_bottom "$1" "$X" "$Y" "$2" "$3"
}

read -r W H < <(e2e_window_size "$Wid")
e2e_poll "$E2E_TIMEOUT" check_window maximised.png "$W" "$H" || e2e_fail "$Why"

e2e_text_box_bare maximised.png "$X" "$Y" || e2e_fail "$Why"

# Openbox restores the window to the size and place its layout gives.
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool key alt+F5
e2e_poll "$E2E_TIMEOUT" e2e_restored "$Wid" \
    || e2e_fail "the window was not restored: $(e2e_window_size "$Wid"), $(xprop -id "$Wid" _NET_WM_STATE)"
read -r X Y < <(e2e_client_origin "$Wid")
e2e_poll "$E2E_TIMEOUT" check_window restored.png 982 652 || e2e_fail "$Why"

# Closed as a user would, it ends with status 0: under the sanitizers, with
# nothing left unfreed.
xdotool key alt+F4
e2e_wait_app_exit
((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with status $E2E_APP_STATUS"
e2e_log "passed"
