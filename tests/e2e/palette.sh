#!/usr/bin/env bash
# The window under the desktop's palettes. In the default light palette it
# looks exactly as the pictures in tests/fixtures/look/ show, at start and
# four switches into a run. Under a dark palette (GTK's Adwaita dark, through
# Qt's gtk3 theme) every text stands out from what lies behind it by at least
# 4.5 : 1 (WCAG AA): the text box, the average label, the footer, the button
# captions and the numbers on the idle nozzles; the number on a firing nozzle
# stays black, as it is in the light palette.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Fixtures="$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures/look" && pwd)"
Why=""

# legibility FILE X Y W H: prints the contrast ratio of the text in the
# rectangle to its background, then the background and the text as R,G,B.
# The background is the rectangle's commonest colour; the text is the pixel
# that stands out most from it, which is what a reader makes out.
legibility() {
    e2e_pixels "$@" | awk -F, '
        function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
        function ratio(a, b) { return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05) }
        { n++; R[n] = $1; G[n] = $2; B[n] = $3; k = $0; if (++Count[k] > Most) { Most = Count[k]; Back = n } }
        END {
            lb = lum(R[Back], G[Back], B[Back]); Best = 1; Text = Back
            for (i = 1; i <= n; i++) { c = ratio(lum(R[i], G[i], B[i]), lb); if (c > Best) { Best = c; Text = i } }
            printf "%.2f %s,%s,%s %s,%s,%s\n", Best, R[Back], G[Back], B[Back], R[Text], G[Text], B[Text]
        }'
}

# expect_legible NAME FILE X Y W H (client coordinates)
expect_legible() {
    local Name="$1" File="$2" Ratio Back Text
    read -r Ratio Back Text < <(legibility "$File" $((X + $3)) $((Y + $4)) "$5" "$6")
    awk -v R="$Ratio" 'BEGIN { exit !(R >= 4.5) }' \
        || e2e_fail "$Name: text $Text on $Back has a contrast of $Ratio : 1, less than 4.5 : 1, in $File"
    e2e_log "$Name: $Text on $Back, $Ratio : 1"
}

# same_look FILE FIXTURE [FUZZ]: the window's client area in a fresh
# screenshot is the fixture, pixel for pixel, each channel within FUZZ.
same_look() {
    local Differing
    e2e_shot "$1"
    convert "$(e2e_path "$1")" -crop "982x652+$X+$Y" +repage "$(e2e_path "client-$1")"
    Differing="$(compare -fuzz "${3:-0}" -metric AE "$(e2e_path "client-$1")" "$Fixtures/$2" \
        "$(e2e_path "diff-$1")" 2>&1 || true)"
    [[ "$Differing" == 0 ]] || { Why="$Differing pixels of the window differ from $2 (see diff-$1)"; return 1; }
}

away_from_the_window() {
    xdotool mousemove 1275 795
}

e2e_start_x

# The default light palette, in the window's restored size, the size of the
# pictures.
e2e_start_app QT_QPA_PLATFORMTHEME= GTK_THEME=
Wid="$(e2e_wait_window "$Title")"
timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "cannot activate the window"
xdotool key alt+F5
e2e_poll "$E2E_TIMEOUT" e2e_restored "$Wid" || e2e_fail "the window was not restored: $(e2e_window_size "$Wid")"
read -r X Y < <(e2e_client_origin "$Wid")
away_from_the_window
e2e_poll "$E2E_TIMEOUT" same_look light-start.png start.png || e2e_fail "$Why"
xdotool mousemove $((X + 656 + 56)) $((Y + 16 + 12)) click 1
away_from_the_window
# Four switches come after four seconds and hold for one more. A repainted
# nozzle's rectangle of the stretched picture rounds its edge pixels a level
# apart from a whole paint such as the fixture's, hence the 1 % (2.5 levels).
e2e_poll 12 same_look light-run.png run.png 1% || e2e_fail "$Why"
e2e_stop "$E2E_APP_PID"
E2E_APP_PID=""

# A dark palette, maximised as the window opens.
e2e_start_app QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
read -r X Y < <(e2e_client_origin "$Wid")
read -r W H < <(e2e_window_size "$Wid")
away_from_the_window
# The dark palette must have taken: the window's face is dark.
dark_face() {
    local Face
    e2e_shot dark-start.png
    Face="$(e2e_pixel dark-start.png $((X + 645)) $((Y + 300)))"
    e2e_color_near "$Face" 64,64,64 64 || { Why="the window's face is $Face: no dark palette (is qt6-gtk-platformtheme installed?)"; return 1; }
    # and every nozzle is drawn.
    [[ "$(e2e_pixel dark-start.png $((X + 250 + 4)) $((Y + 266 + 12)))" == 206,177,77 ]] \
        || { Why="nozzle 10 is not drawn in dark-start.png"; return 1; }
}
e2e_poll "$E2E_TIMEOUT" dark_face || e2e_fail "$Why"

expect_legible "text box" dark-start.png 660 52 280 90
expect_legible "average label" dark-start.png 664 568 110 13
expect_legible "footer" dark-start.png $((W / 2 - 200)) $((H - 20)) 400 20
expect_legible "Start button" dark-start.png 682 21 60 15
expect_legible "Stop button" dark-start.png 841 21 60 15
for I in {1..10}; do
    expect_legible "number of nozzle $I" dark-start.png $((NozzleLeft[I] + 5)) $((NozzleTop[I] + 5)) 14 13
done

# The first switch, a second after Start, puts nozzle 1 on.
xdotool mousemove $((X + 656 + 56)) $((Y + 16 + 12)) click 1
away_from_the_window
nozzle_1_firing() {
    e2e_shot dark-run.png
    [[ "$(e2e_pixel dark-run.png $((X + 216 + 4)) $((Y + 136 + 12)))" == 0,0,255 ]] \
        || { Why="nozzle 1 did not start firing"; return 1; }
}
e2e_poll 5 nozzle_1_firing || e2e_fail "$Why"
read -r Ratio Back Text < <(legibility dark-run.png $((X + 216 + 5)) $((Y + 136 + 5)) 14 13)
[[ "$Back" == 0,0,255 ]] || e2e_fail "nozzle 1's number lies on $Back, not the firing blue"
e2e_color_near "$Text" 0,0,0 40 || e2e_fail "the number on the firing nozzle is $Text, not black"
e2e_log "number of firing nozzle 1: $Text on $Back, $Ratio : 1"
e2e_log "passed"
