# Sourced by the end-to-end scripts. Each script gets its own X server, so
# the scripts can run side by side; the program is driven with real input
# events and checked through screenshots.
#
#   e2e_start_x                         own Xvfb + openbox, exports DISPLAY;
#                                       the screen is E2E_SCREEN_WIDTH by
#                                       E2E_SCREEN_HEIGHT (1280x800 unless set)
#   e2e_start_app [NAME=VALUE...] [BINARY [ARGS...]]
#                                       starts $JETTORA_BIN (or BINARY), output
#                                       in $E2E_APP_OUT and $E2E_APP_ERR
#   WID=$(e2e_wait_window REGEX)        first visible window whose name matches
#   e2e_app_env                         E2E_APP_ENV: the program's environment,
#                                       as a command to put before another
#   e2e_wait_app_exit [SECONDS]         sets E2E_APP_STATUS; a sanitizer report
#                                       in the program's output fails
#   e2e_poll SECONDS COMMAND...         retries COMMAND until it succeeds
#   e2e_shot NAME.png                   screenshot of the whole screen
#   e2e_pixel NAME.png X Y              prints R,G,B
#   e2e_pixels NAME.png X Y W H         prints R,G,B for each pixel, row by row
#   e2e_points NAME X Y [X Y...]        sets Pixels to the points' R,G,B
#   e2e_color_near R,G,B R,G,B [TOL]    succeeds when no channel differs by more
#   e2e_nozzle_states FILE LEFTS TOPS   State: t, b or ? for each nozzle
#   e2e_expect_pixel NAME.png X Y R,G,B [TOL]
#   read -r X Y < <(e2e_client_origin WID)
#   read -r W H < <(e2e_window_size WID)
#   e2e_maximised WID                   maximised across the screen
#   e2e_restored WID                    restored to the layout's size
#   e2e_footer_at_bottom SHOT X Y W H   the footer along the bottom edge of
#                                       the client area at X Y, W by H
#   e2e_text_box_bare SHOT X Y          the text box's bare rows are there
#   e2e_await_switch N EXPECTED PREVIOUS
#                                       waits for a firing run's switch N and
#                                       bounds its time (see below)
#   e2e_fail MESSAGE
#
# The check_-like helpers (e2e_footer_at_bottom, e2e_text_box_bare) succeed
# or say what is wrong in Why, so that a poll can retry them while the
# window manager and the program settle.
#
# Scripts run under `set -euo pipefail`: a helper that fails inside $(...)
# then stops the script too. Relative file names are kept in the run's
# scratch directory, which is left behind (and named) when a script fails.

# Left and top of nozzles 1 to 10 in the window's client area, as the
# layout places them; index 0 is unused, as in the window's own table.
NozzleLeft=(- 216 424 496 320 144 326 396 368 276 250)
NozzleTop=(- 136 128 352 488 352 208 266 358 356 266)
# The window's title, as a pattern for e2e_wait_window and as text; the
# colours the layout gives a nozzle idle and firing, its outline, and the
# text box.
Title='^Jettora  Version 2\.0$'
TitleText='Jettora  Version 2.0'
Idle=206,177,77
Firing=0,0,255
Outline=0,0,0
PaleYellow=255,255,221
Why=""

E2E_TIMEOUT="${E2E_TIMEOUT:-20}"
E2E_SCREEN_WIDTH="${E2E_SCREEN_WIDTH:-1280}"
E2E_SCREEN_HEIGHT="${E2E_SCREEN_HEIGHT:-800}"
E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/jettora-e2e.XXXXXX")"
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_APP_PID=""
E2E_APP_STATUS=""
E2E_APP_OUT="$E2E_TMP/app.stdout.log"
E2E_APP_ERR="$E2E_TMP/app.stderr.log"
# Functions of sourced helpers that stop what they started, run after the
# program is stopped.
E2E_CLEANUPS=()

# e2e_points FILE X Y [X Y...]: sets Pixels to the colours of the points,
# as R,G,B, read in one pass.
Pixels=()
e2e_points() {
    local File Format="" Hex I
    File="$(e2e_path "$1")"
    shift
    while (($# >= 2)); do
        Format+="%[hex:p{$1,$2}] "
        shift 2
    done
    Hex="$(convert "$File" -depth 8 -format "$Format" info:-)" || e2e_fail "cannot read pixels of $File"
    read -r -a Hex <<<"$Hex"
    Pixels=()
    for I in "${!Hex[@]}"; do
        Pixels+=("$((16#${Hex[I]:0:2})),$((16#${Hex[I]:2:2})),$((16#${Hex[I]:4:2}))")
    done
}

# e2e_nozzle_states FILE LEFTS TOPS: sets State to one letter a nozzle, 1 to
# 10 at the places the arrays named LEFTS and TOPS give (index 0 unused): t
# tan, b blue, ? neither. The number sits at the centre, so the fill is read
# left of it.
e2e_nozzle_states() {
    local File="$1" I Points=()
    local -n Lefts="$2" Tops="$3"
    for I in {1..10}; do
        Points+=($((X + Lefts[I] + 4)) $((Y + Tops[I] + 12)))
    done
    e2e_points "$File" "${Points[@]}"
    State=""
    for I in {0..9}; do
        if e2e_color_near "${Pixels[I]}" "$Idle" 4; then
            State+=t
        elif e2e_color_near "${Pixels[I]}" "$Firing" 4; then
            State+=b
        else
            State+="?"
        fi
    done
}

e2e_log() {
    echo "e2e: $*" >&2
}

e2e_fail() {
    echo "FAIL: $*" >&2
    local Log
    for Log in "$E2E_TMP"/*.log; do
        [[ -s "$Log" ]] || continue
        echo "--- $(basename "$Log")" >&2
        tail -n 20 "$Log" >&2
    done
    exit 1
}

e2e_now_ms() {
    local Now="${EPOCHREALTIME/[.,]/}"
    echo $((Now / 1000))
}

# e2e_poll SECONDS COMMAND... : runs COMMAND every 50 ms until it succeeds;
# fails when SECONDS pass first.
e2e_poll() {
    local Deadline=$(($(e2e_now_ms) + $1 * 1000))
    shift
    until "$@"; do
        (($(e2e_now_ms) < Deadline)) || return 1
        sleep 0.05
    done
}

e2e_path() {
    case "$1" in
        /*) echo "$1" ;;
        *) echo "$E2E_TMP/$1" ;;
    esac
}

e2e_running() {
    local Pid="$1" Stat
    [[ -n "$Pid" ]] && Stat="$(cat "/proc/$Pid/stat" 2>/dev/null)" || return 1
    # The command name may hold spaces; the state follows its closing paren.
    Stat="${Stat##*) }"
    [[ "${Stat%% *}" != Z ]]
}

e2e_exited() {
    ! e2e_running "$1"
}

e2e_stop() {
    local Pid="$1"
    [[ -n "$Pid" ]] || return 0
    kill -TERM "$Pid" 2>/dev/null || return 0
    e2e_poll 3 e2e_exited "$Pid" || kill -KILL "$Pid" 2>/dev/null
    wait "$Pid" 2>/dev/null || true
}

e2e_cleanup() {
    local Status=$? Step
    trap - EXIT
    e2e_stop "$E2E_APP_PID"
    for Step in "${E2E_CLEANUPS[@]}"; do
        "$Step"
    done
    e2e_stop "$E2E_WM_PID"
    e2e_stop "$E2E_XVFB_PID"
    if [[ $Status -eq 0 ]]; then
        rm -rf "$E2E_TMP"
    else
        echo "e2e: screenshots and logs kept in $E2E_TMP" >&2
    fi
    exit "$Status"
}

trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Succeeds once openbox manages the screen; stops polling (status 2) when
# openbox has already given up.
e2e_wm_ready() {
    e2e_running "$E2E_WM_PID" || return 2
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}

e2e_wm_poll() {
    local Deadline=$(($(e2e_now_ms) + E2E_TIMEOUT * 1000)) Status
    while :; do
        e2e_wm_ready && return 0
        Status=$?
        ((Status != 2 && $(e2e_now_ms) < Deadline)) || return 1
        sleep 0.05
    done
}

# Xvfb picks a free display number itself. When many servers start at once,
# two can still meet over one number, and the loser's display cannot be
# opened; such a start is tried again with a fresh server.
e2e_start_xvfb() {
    local Fifo="$E2E_TMP/displayfd" Display=""
    rm -f "$Fifo"
    mkfifo "$Fifo"
    Xvfb -displayfd 3 -screen 0 ${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24 -nolisten tcp 3>"$Fifo" \
        >>"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    read -r -t "$E2E_TIMEOUT" Display <"$Fifo" || true
    [[ "$Display" =~ ^[0-9]+$ ]] || e2e_fail "Xvfb did not report a display"
    export DISPLAY=":$Display"
}

e2e_start_x() {
    unset WAYLAND_DISPLAY

    # Our own configuration keeps the user's openbox set-up out of the tests.
    # Openbox binds no keys of its own then, so the ones the tests press are
    # here: Alt+F4 closes, Alt+F5 restores a maximised window.
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    mkdir -p "$XDG_CONFIG_HOME/openbox"
    cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="A-F5"><action name="Unmaximize"/></keybind>
  </keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
XML
    local Try
    for Try in 1 2 3; do
        e2e_start_xvfb
        openbox --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" >>"$E2E_TMP/openbox.log" 2>&1 &
        E2E_WM_PID=$!
        e2e_wm_poll && break
        e2e_log "openbox could not start on $DISPLAY (try $Try); starting a fresh X server"
        e2e_stop "$E2E_WM_PID"
        e2e_stop "$E2E_XVFB_PID"
        E2E_WM_PID="" E2E_XVFB_PID=""
    done
    [[ -n "$E2E_WM_PID" ]] || e2e_fail "openbox did not start on a fresh X server in three tries"
    e2e_log "X server on $DISPLAY with openbox"
}

# e2e_start_app [NAME=VALUE...] [BINARY [ARGS...]]
# The program runs in the C.UTF-8 locale unless the assignments say otherwise;
# its output goes to $E2E_APP_OUT and $E2E_APP_ERR.
e2e_start_app() {
    local Assignments=()
    while [[ $# -gt 0 && "$1" == [A-Za-z_]*=* ]]; do
        Assignments+=("$1")
        shift
    done
    local Binary="${1:-${JETTORA_BIN:-}}"
    [[ $# -gt 0 ]] && shift
    [[ -x "$Binary" ]] || e2e_fail "no program to start: set JETTORA_BIN or pass the binary"

    e2e_app_env
    "${E2E_APP_ENV[@]}" "${Assignments[@]}" "$Binary" "$@" >"$E2E_APP_OUT" 2>"$E2E_APP_ERR" &
    E2E_APP_PID=$!
}

# e2e_app_env: sets E2E_APP_ENV to an env command that gives what follows it
# the program's environment, so that a helper sees the fonts and colours the
# program sees. The program's own process id stays that of the command.
e2e_app_env() {
    local Name
    E2E_APP_ENV=(env)
    for Name in $(compgen -e | grep -E '^(LC_|LANGUAGE$)'); do
        E2E_APP_ENV+=(-u "$Name")
    done
    local Runtime="$E2E_TMP/runtime"
    mkdir -p -m 0700 "$Runtime"
    E2E_APP_ENV+=(LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$Runtime")
}

e2e_find_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

e2e_window_shown() {
    if [[ -n "$E2E_APP_PID" ]] && e2e_exited "$E2E_APP_PID"; then
        e2e_fail "the program exited before a window named /$1/ appeared"
    fi
    [[ -n "$(e2e_find_window "$1")" ]]
}

# WID=$(e2e_wait_window REGEX): xdotool matches the name as a regular
# expression, so anchor it and escape dots for an exact title.
e2e_wait_window() {
    e2e_poll "$E2E_TIMEOUT" e2e_window_shown "$1" || e2e_fail "no window named /$1/ appeared"
    e2e_find_window "$1"
}

# e2e_wait_app_exit [SECONDS]: waits for the program to end and puts its exit
# status in E2E_APP_STATUS.
e2e_wait_app_exit() {
    e2e_poll "${1:-$E2E_TIMEOUT}" e2e_exited "$E2E_APP_PID" \
        || e2e_fail "the program did not exit within ${1:-$E2E_TIMEOUT} s"
    E2E_APP_STATUS=0
    wait "$E2E_APP_PID" || E2E_APP_STATUS=$?
    E2E_APP_PID=""
    e2e_no_sanitizer_report
}

# e2e_expect_exit_after_switch SWITCH TRIGGER_LO CLOSE_HI SOONEST_MS: a close
# was just asked for during a run's wait; the program must exit 0, and not
# before the waiting switch, SOONEST_MS after the cycle that started at
# TRIGGER_LO (ms) at the earliest.
e2e_expect_exit_after_switch() {
    local Switch="$1" TriggerLo="$2" CloseHi="$3" SoonestMs="$4" ExitSeen Held
    e2e_wait_app_exit 3
    ExitSeen="$(e2e_now_ms)"
    ((E2E_APP_STATUS == 0)) || e2e_fail "the program closed during a run exited with status $E2E_APP_STATUS"
    Held=$((ExitSeen - TriggerLo))
    e2e_log "closed during a run: gone ${Held} ms at most after switch $Switch, $((ExitSeen - CloseHi)) ms after the close"
    ((Held >= SoonestMs)) || e2e_fail "the program ended $Held ms after switch $Switch, before the waiting switch"
}

# A sanitizer build of the program reports to its error output; a report
# fails the script whatever the exit status says.
e2e_no_sanitizer_report() {
    local Report
    Report="$(grep -m 1 -E '^(==[0-9]+==ERROR: [A-Za-z]+Sanitizer|.*: runtime error: )' "$E2E_APP_ERR" || true)"
    [[ -z "$Report" ]] || e2e_fail "the program made a sanitizer report: $Report"
}

e2e_shot() {
    import -window root "$(e2e_path "$1")" || e2e_fail "screenshot $1 failed"
}

# e2e_pixel FILE X Y: prints the colour as R,G,B. The hexadecimal field of
# ImageMagick's text format is read because its colour names and gray
# notation vary with the picture.
e2e_pixel() {
    local Text
    Text="$(convert "$(e2e_path "$1")" -crop "1x1+$2+$3" +repage -alpha off \
        -colorspace sRGB -depth 8 txt:-)" || e2e_fail "cannot read pixel $2,$3 of $1"
    [[ "$Text" =~ \#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2}) ]] \
        || e2e_fail "no pixel at $2,$3 in $1"
    echo "$((16#${BASH_REMATCH[1]})),$((16#${BASH_REMATCH[2]})),$((16#${BASH_REMATCH[3]}))"
}

# e2e_pixels FILE X Y W H: the colours of a rectangle, one R,G,B a line,
# row by row.
e2e_pixels() {
    convert "$(e2e_path "$1")" -crop "$4x$5+$2+$3" +repage -alpha off -colorspace sRGB -depth 8 txt:- \
        | awk 'function hex(s,   i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(s, i, 1))) - 1; return v }
            match($0, /#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/) { h = substr($0, RSTART + 1, 6); print hex(substr(h, 1, 2)) "," hex(substr(h, 3, 2)) "," hex(substr(h, 5, 2)) }' \
        || e2e_fail "cannot read pixels $4x$5+$2+$3 of $1"
}

# e2e_color_near ACTUAL EXPECTED [TOLERANCE]: both as R,G,B.
e2e_color_near() {
    local A B Tolerance="${3:-8}" I D
    IFS=, read -r -a A <<<"$1"
    IFS=, read -r -a B <<<"$2"
    for I in 0 1 2; do
        D=$((A[I] - B[I]))
        ((D < 0)) && D=$((-D))
        ((D <= Tolerance)) || return 1
    done
}

e2e_expect_pixel() {
    local Actual
    Actual="$(e2e_pixel "$1" "$2" "$3")"
    e2e_color_near "$Actual" "$4" "${5:-8}" \
        || e2e_fail "pixel $2,$3 of $1 is $Actual, expected $4 (tolerance ${5:-8})"
}

# Screen position of the window's client area, as "X Y".
e2e_client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        END { if (x == "" || y == "") exit 1; print x, y }' || e2e_fail "no window $1"
}

# Size of the window's client area, as "W H".
# e2e_maximised WID : the window manager has the window maximised across the
# whole screen width (the title bar takes some of the height).
e2e_maximised() {
    local State W H
    State="$(xprop -id "$1" _NET_WM_STATE)"
    read -r W H < <(e2e_window_size "$1")
    [[ "$State" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$State" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] \
        && ((W == E2E_SCREEN_WIDTH && H >= E2E_SCREEN_HEIGHT - 100))
}

e2e_window_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
        END { if (w == "" || h == "") exit 1; print w, h }' || e2e_fail "no window $1"
}

# e2e_restored WID: the window manager has restored the window to the size
# its layout gives.
e2e_restored() {
    local State W H
    State="$(xprop -id "$1" _NET_WM_STATE)"
    read -r W H < <(e2e_window_size "$1")
    [[ "$State" != *MAXIMIZED* ]] && ((W == 982 && H == 652))
}

# e2e_footer_at_bottom SHOT X Y W H: the footer's blue underlined text lies
# in the bottom 20 rows of the client area at X Y, W by H, centred on its
# width.
e2e_footer_at_bottom() {
    local Shot="$1" X="$2" Y="$3" W="$4" H="$5" Box BoxW BoxX Centre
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

# e2e_text_box_bare SHOT X Y: the text fills most rows of the box in the
# client area at X Y, but the rows between its lines and the empty lines
# between paragraphs are bare background: some full rows across the middle
# of the box must be pale yellow from end to end.
e2e_text_box_bare() {
    local BareRows
    BareRows="$(convert "$(e2e_path "$1")" -crop "200x470+$(($2 + 700))+$(($3 + 60))" +repage \
        -fuzz 1.5% -fill white -opaque "rgb($PaleYellow)" -fill black +opaque white \
        -scale '1x470!' -depth 8 txt:- | grep -c '#FFFFFF' || true)"
    ((BareRows >= 20)) || { Why="only $BareRows rows of the text box in $1 are bare pale yellow $PaleYellow"; return 1; }
}

# e2e_await_switch N EXPECTED PREVIOUS: takes screenshots with the script's
# own snap NAME (which sets State, ShotStart and ShotEnd, in ms) until the
# nozzles show EXPECTED, PREVIOUS being the only other state allowed
# meanwhile, and bounds the time of switch N by what started its wait
# (TriggerLo, TriggerHi) to between SoonestMs and LatestMs. The switch
# becomes the trigger of the next one. The script's describe STATE, if it
# has one, words a state in the messages.
e2e_await_switch() {
    local N="$1" Expected="$2" Previous="$3" Before="$TriggerLo" Deadline=$(($(e2e_now_ms) + LatestMs + 3000))
    while :; do
        snap "switch$N"
        [[ "$State" == "$Expected" ]] && break
        [[ "$State" == "$Previous" ]] \
            || e2e_fail "switch $N: the nozzles show $(e2e_describe "$State"), expected $(e2e_describe "$Expected")"
        Before="$ShotStart"
        (($(e2e_now_ms) < Deadline)) || e2e_fail "switch $N never came: still $(e2e_describe "$State")"
        sleep 0.02
    done
    local Soonest=$((ShotEnd - TriggerLo)) Latest=$((Before - TriggerHi))
    e2e_log "switch $N ($(e2e_describe "$State")) after ${Latest}..${Soonest} ms"
    ((Soonest >= SoonestMs)) || e2e_fail "switch $N came too soon: at most $Soonest ms after its wait began"
    ((Latest <= LatestMs)) || e2e_fail "switch $N came too late: at least $Latest ms after its wait began"
    TriggerLo="$Before"
    TriggerHi="$ShotEnd"
}

e2e_describe() {
    if declare -F describe >/dev/null; then
        describe "$1"
    else
        echo "$1"
    fi
}

# e2e_system_user NAME: a system user of that name, with no home and no
# shell, made unless it is there; for what must not run as root.
e2e_system_user() {
    id -u "$1" >/dev/null 2>&1 && return 0
    # Another run may be creating it at the same moment.
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$1" >"$E2E_TMP/useradd.log" 2>&1 \
        || id -u "$1" >/dev/null 2>&1 \
        || e2e_fail "cannot create the user $1"
}

# For scripts that run a table of cases and report each failure, then fail
# once at the end: fail MESSAGE counts one against the case in $Case.
Failures=0
fail() {
    echo "FAIL ($Case): $*" >&2
    Failures=$((Failures + 1))
}
