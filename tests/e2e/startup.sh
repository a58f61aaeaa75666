#!/usr/bin/env bash
# Start-ups the start-up deadline must judge rightly, each with a short
# deadline. A display that answers, however slowly, a start that was
# stopped and continued, and a window the window manager keeps iconic or on
# another desktop all get their window, with nothing said. A start that can
# make no window (a shell integration or platform that never shows one, a
# framebuffer that is not there, a scale far beyond any screen, too few
# processes or descriptors) ends within the deadline with status 1 and one
# line that names the real cause, or gets its window and closes normally:
# never a hang, a signal, or a line that blames a display that answered.
#
#   startup.sh x11        on an X server of its own (with openbox)
#   startup.sh wayland    on a headless sway of its own
#
# The cases named in Pending fail on today's start-up; they are left out
# and named on every run, unless JETTORA_RUN_PENDING=1.
set -euo pipefail
Here="$(dirname "${BASH_SOURCE[0]}")"
source "$Here/lib.sh"

Pending=()

Binary="${JETTORA_BIN:-}"
[[ -x "$Binary" ]] || e2e_fail "set JETTORA_BIN"
NoWindow="${JETTORA_NO_WINDOW:-}"
Mode="${1:-x11}"

Left=()

# due NAME: whether the case is run now; a pending one is named and left.
due() {
    Case="$1"
    local Name
    if [[ "${JETTORA_RUN_PENDING:-}" != 1 ]]; then
        for Name in "${Pending[@]}"; do
            [[ "$Name" != "$Case" ]] || { Left+=("$Case"); return 1; }
        done
    fi
    e2e_log "case: $Case"
}

# The deadline every case is given, and how long past it a line may come.
Deadline=2
Within=$((Deadline + 6))
# Where a case starts the program through a command of its own; the program
# keeps the process id the command was given.
Launcher=()
Pid=""
stop_program() {
    [[ -z "$Pid" ]] || e2e_stop "$Pid"
    Pid=""
}
E2E_CLEANUPS+=(stop_program)

# start ENV-ARGS...: starts the program under `env ENV-ARGS...` with the
# deadline, in the display's environment.
start() {
    env JETTORA_STARTUP_TIMEOUT="$Deadline" "$@" "${Launcher[@]}" "$Binary" \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null &
    Pid=$!
    Started="$(e2e_now_ms)"
}

# The program's window, on either display: its X window id, or its place on
# sway.
window() {
    if [[ "$Mode" == wayland ]]; then
        [[ -n "$(e2e_sway_window "$Pid")" ]]
    else
        xdotool search --name "$Title" >/dev/null 2>&1
    fi
}
ended_or_window() {
    e2e_exited "$Pid" || window
}

# check_ended EXPECTED: the program ended by itself within the time, with
# status 1 and one line on stderr that matches the pattern EXPECTED and
# blames no display, since each case's display answers.
check_ended() {
    local Expected="$1" Status=0
    e2e_poll "$Within" e2e_exited "$Pid" \
        || { fail "still running after $Within s: $(head -c 600 "$E2E_TMP/err")"; stop_program; return; }
    wait "$Pid" || Status=$?
    Pid=""
    local Took=$(($(e2e_now_ms) - Started)) Lines
    ((Took <= Within * 1000)) || fail "took $Took ms, more than $Within s"
    ((Status < 128)) || fail "ended by signal $((Status - 128))"
    ((Status == 1)) || fail "exit status $Status, expected 1"
    [[ ! -s "$E2E_TMP/out" ]] || fail "printed on stdout: $(head -c 300 "$E2E_TMP/out")"
    Lines="$(wc -l <"$E2E_TMP/err")"
    ((Lines == 1)) || fail "$Lines lines on stderr, expected 1: $(head -c 600 "$E2E_TMP/err")"
    # shellcheck disable=SC2053 # the expected line may hold a pattern
    [[ "$(cat "$E2E_TMP/err")" == $Expected ]] || fail "stderr says: $(head -c 600 "$E2E_TMP/err")"
    ! grep -q "does not answer" "$E2E_TMP/err" || fail "blames a display that answered"
}

# check_window [LINES]: the window came, and past the deadline the program
# still runs with LINES lines on stderr (none unless given); then it is
# closed and ends with status 0.
check_window() {
    local Lines="${1:-0}" Status=0
    e2e_poll "$Within" ended_or_window || true
    if ! window; then
        e2e_exited "$Pid" && fail "ended without a window: $(head -c 600 "$E2E_TMP/err")" \
            || fail "no window after $Within s"
        stop_program
        return
    fi
    sleep $((Deadline + 1))
    e2e_running "$Pid" || { fail "ended after its window came: $(head -c 600 "$E2E_TMP/err")"; Pid=""; return; }
    (($(wc -l <"$E2E_TMP/err") == Lines)) || fail "stderr holds not $Lines lines: $(head -c 600 "$E2E_TMP/err")"
    close_window
    e2e_poll 10 e2e_exited "$Pid" || { fail "did not end when its window was closed"; stop_program; return; }
    wait "$Pid" || Status=$?
    Pid=""
    ((Status == 0)) || fail "exit status $Status after the window was closed"
}

close_window() {
    if [[ "$Mode" == wayland ]]; then
        swaymsg "[pid=$Pid] kill" >/dev/null
    else
        local Wid
        Wid="$(xdotool search --name "$Title" | head -n 1)"
        timeout 10 xdotool windowactivate --sync "$Wid" key alt+F4 || e2e_stop "$Pid"
    fi
}

# check_ended_or_window EXPECTED: under a limit that may leave Qt itself
# unable to start, either of the two above.
check_ended_or_window() {
    e2e_poll "$Within" ended_or_window || true
    if window; then
        check_window
    elif e2e_exited "$Pid"; then
        check_ended "$1"
    else
        fail "neither a window nor an end after $Within s: $(head -c 600 "$E2E_TMP/err")"
        stop_program
    fi
}

# A display number no X server answers on: no socket and no lock file.
unused_display() {
    local N=150
    while [[ -e /tmp/.X11-unix/X$N || -e /tmp/.X$N-lock ]]; do
        N=$((N + 1))
    done
    echo ":$N"
}

# A user of its own, so that a process limit counts the program alone.
limited_user() {
    Limited=jettora-limits
    id -u "$Limited" >/dev/null 2>&1 && return 0
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$Limited" >"$E2E_TMP/useradd.log" 2>&1 || id -u "$Limited" >/dev/null 2>&1 \
        || e2e_fail "cannot create the user $Limited"
}

x11_cases() {
    e2e_start_x
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

    # An X server behind a link that holds each packet 40 ms each way: the
    # program needs some seconds to its window, more than the deadline, and
    # the server answers every request well within it.
    local Real="/tmp/.X11-unix/X${DISPLAY#:}" Slow Proxy
    if due "slow display"; then
        Slow="$(unused_display)"
        python3 "$Here/slow_display.py" "/tmp/.X11-unix/X${Slow#:}" "$Real" 0.04 >"$E2E_TMP/slow.out" &
        Proxy=$!
        e2e_poll 10 grep -q ready "$E2E_TMP/slow.out" || e2e_fail "the slow display did not start"
        Within=60
        start DISPLAY="$Slow"
        check_window
        Within=$((Deadline + 6))
        kill "$Proxy"
        rm -f "/tmp/.X11-unix/X${Slow#:}"
    fi

    # Stopped (as by Ctrl+Z) once it has connected and before the server
    # answered, for longer than the deadline, and continued.
    if due "stopped and continued"; then
        Slow="$(unused_display)"
        python3 "$Here/slow_display.py" "/tmp/.X11-unix/X${Slow#:}" "$Real" 0 "$E2E_TMP/release" >"$E2E_TMP/held.out" &
        Proxy=$!
        e2e_poll 10 grep -q ready "$E2E_TMP/held.out" || e2e_fail "the held display did not start"
        start DISPLAY="$Slow"
        e2e_poll "$Within" grep -q connected "$E2E_TMP/held.out" || fail "the program never connected"
        kill -STOP "$Pid"
        touch "$E2E_TMP/release"
        sleep $((Deadline * 2))
        kill -CONT "$Pid"
        check_window
        kill "$Proxy"
        rm -f "/tmp/.X11-unix/X${Slow#:}"
    fi

    # The window manager maps the window iconic, or on another desktop.
    local Rule
    for Rule in "iconic:<iconic>yes</iconic>" "on another desktop:<desktop>2</desktop>"; do
        due "${Rule%%:*}" || continue
        sed -e 's|<number>1</number>|<number>2</number>|' \
            -e "s|</openbox_config>|<applications><application class=\"*\">${Rule#*:}</application></applications></openbox_config>|" \
            -i "$XDG_CONFIG_HOME/openbox/rc.xml"
        # Openbox keeps the number of desktops it has on a reconfigure.
        openbox --reconfigure
        xdotool set_num_desktops 2
        start
        check_window
        sed -e 's|<number>2</number>|<number>1</number>|' -e 's|<applications>.*</applications>||' \
            -i "$XDG_CONFIG_HOME/openbox/rc.xml"
        openbox --reconfigure
        xdotool set_num_desktops 1
    done

    # Platforms that make no window here: one that draws only Vulkan
    # surfaces, and the framebuffer, which this machine has not.
    local Platform
    for Platform in vkkhrdisplay linuxfb; do
        due "$Platform" || continue
        start QT_QPA_PLATFORM="$Platform"
        check_ended "jettora: *"
    done

    # Scales that pass the factor's own bounds but lay the window out far
    # beyond any screen.
    local Scale
    for Scale in QT_SCALE_FACTOR=1000 QT_FONT_DPI=100000; do
        due "$Scale" || continue
        start "$Scale"
        check_ended "jettora: *$Scale*"
    done

    # A Wayland display whose path is too long for a socket: Qt goes on to
    # X11, with the two lines of warning the documentation names.
    if due "over-long WAYLAND_DISPLAY"; then
        start WAYLAND_DISPLAY="$(printf 'w%.0s' {1..300})"
        check_window 2
    fi

    # Too few processes for the program's threads, too little address
    # space, or too few descriptors: root is not held to a process limit, so a user of its own runs
    # the program.
    limited_user
    chmod 0755 "$E2E_TMP"
    local Runtime="$E2E_TMP/limited-runtime" Limit
    mkdir -p -m 0700 "$Runtime"
    chown "$Limited:" "$Runtime"
    for Limit in "-u 1" "-u 2" "-u 3" "-v 100000" "-n 8" "-n 9"; do
        due "ulimit $Limit" || continue
        Launcher=(runuser -u "$Limited" -- env XDG_RUNTIME_DIR="$Runtime"
            bash -c "ulimit $Limit && exec \"\$0\"")
        start
        check_ended_or_window "jettora: *"
        Launcher=()
    done

    # A program of the layer that shows no window of its own: not a display
    # that does not answer; a line, if one is due, names the program.
    if due "no window of its own"; then
        [[ -x "$NoWindow" ]] || e2e_fail "set JETTORA_NO_WINDOW"
        env JETTORA_STARTUP_TIMEOUT="$Deadline" "$NoWindow" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null &
        Pid=$!
        Started="$(e2e_now_ms)"
        e2e_poll "$Within" e2e_exited "$Pid" || true
        if e2e_exited "$Pid"; then
            check_ended "$(basename "$NoWindow"): *"
        else
            [[ ! -s "$E2E_TMP/err" ]] || fail "still running, and said: $(head -c 600 "$E2E_TMP/err")"
            stop_program
        fi
    fi
}

wayland_cases() {
    source "$Here/sway.sh"
    e2e_start_sway
    local Shell Limit
    # Shell integrations that make no window on this compositor: one that
    # does not exist, and one sway does not offer.
    for Shell in bogus wl-shell; do
        due "shell integration $Shell" || continue
        start QT_QPA_PLATFORM=wayland QT_WAYLAND_SHELL_INTEGRATION="$Shell"
        check_ended "jettora: *"
    done
    # Descriptors as few as 8 to 15, with a clean descriptor table.
    for Limit in 8 9 10 11 12 13 14 15; do
        due "wayland ulimit -n $Limit" || continue
        Launcher=(bash -c "ulimit -n $Limit && exec \"\$0\"")
        start QT_QPA_PLATFORM=wayland
        check_ended_or_window "jettora: *"
        if grep -q "lost the Wayland display" "$E2E_TMP/err"; then
            fail "blames a display that was there"
        fi
        Launcher=()
    done
}

case "$Mode" in
    x11) x11_cases ;;
    wayland) wayland_cases ;;
    *) e2e_fail "startup.sh x11|wayland, not $Mode" ;;
esac

for Case in "${Left[@]}"; do
    e2e_log "pending, not run: $Case"
done
((Failures == 0)) || exit 1
e2e_log "passed"
