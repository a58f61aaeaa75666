# Sourced after lib.sh by the checks that read the average label and click
# the buttons during a firing run. The script sets X and Y (the screen place
# of the window's content), Labels (the texts it expects, by number), States
# (the nozzles' states after each switch) and a snap NAME of its own that
# takes NAME.ppm and sets State; it renders Labels into labels/label<N>.ppm.
#
#   label_reads SHOT N      SHOT.ppm shows the label reading Labels[N]
#   label_shown N           a fresh shot does, the nozzles as after switch N
#   click_at X Y            a real click at a point of the content, with
#                           ClickLo and ClickHi (ms) around it

# The average label, wide enough for any value it shows.
LabelWidth=160
LabelLeft=664
LabelTop=568
LabelHeight=13

# label_reads SHOT N: the label in the screenshot SHOT shows the text of
# Labels[N], pixel for pixel as the layer renders it.
label_reads() {
    local Differ
    convert "$(e2e_path "$1.ppm")" -crop "${LabelWidth}x$LabelHeight+$((X + LabelLeft))+$((Y + LabelTop))" +repage \
        "$(e2e_path "$1-label.ppm")" || e2e_fail "cannot cut the label out of $1"
    Differ="$(compare -metric AE "$(e2e_path "$1-label.ppm")" "$(e2e_path "labels/label$2.ppm")" null: 2>&1)" || true
    [[ "$Differ" == 0 ]]
}

# label_shown N: a fresh screenshot shows the label reading the text of
# Labels[N], the nozzles still as switch N left them.
label_shown() {
    snap "label$1"
    [[ "$State" == "${States[$1]}" ]] || e2e_fail "after switch $1 the nozzles moved on to $(describe "$State")"
    label_reads "label$1" "$1"
}

click_at() {
    ClickLo="$(e2e_now_ms)"
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    ClickHi="$(e2e_now_ms)"
}
