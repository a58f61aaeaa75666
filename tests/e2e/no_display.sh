#!/usr/bin/env bash
# Started where no display can be opened, the program says in one line on
# stderr what failed (the display it could not open, the platform plugin it
# could not load, the scale factor it cannot take) and exits with status 1,
# without aborting.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Binary="${1:-${JETTORA_BIN:-}}"
[[ -x "$Binary" ]] || e2e_fail "set JETTORA_BIN or pass the binary"


# Every case ends within this many seconds, or within Within where it is set.
Within=30
# Where a case starts the program through a command of its own.
Launcher=()

# run_case NAME EXPECTED-LINE ENV-ARGS...: runs the program under
# `env ENV-ARGS...` and matches its one line against the pattern EXPECTED-LINE,
# with no display, platform or runtime directory of the
# caller's. Qt's own fallback for the runtime directory lands in the scratch
# directory.
run_case() {
    Case="$1"
    local Expected="$2"
    shift 2
    local Status=0
    ulimit -c 0
    local Start
    Start="$(e2e_now_ms)"
    timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR TMPDIR="$E2E_TMP" \
        "$@" "${Launcher[@]}" "$Binary" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || Status=$?
    local Took=$(($(e2e_now_ms) - Start))

    ((Status != 124)) || { fail "still running after 30 s"; return; }
    ((Took <= Within * 1000)) || fail "took $Took ms, more than $Within s"
    ((Status != 134)) || fail "aborted (status 134)"
    ((Status == 1)) || fail "exit status $Status, expected 1"
    [[ ! -s "$E2E_TMP/out" ]] || fail "printed on stdout: $(cat "$E2E_TMP/out")"
    local Lines
    Lines="$(wc -l <"$E2E_TMP/err")"
    ((Lines == 1)) || fail "$Lines lines on stderr, expected 1: $(cat "$E2E_TMP/err")"
    # shellcheck disable=SC2053 # the expected line may hold a pattern
    [[ "$(cat "$E2E_TMP/err")" == $Expected ]] || fail "stderr says: $(cat "$E2E_TMP/err")"
}

# A display number no X server answers on: no socket and no lock file.
unused_display() {
    local N=99
    while [[ -e /tmp/.X11-unix/X$N || -e /tmp/.X$N-lock ]]; do
        N=$((N + 1))
    done
    echo ":$N"
}

run_case "no display variable" \
    "jettora: cannot open a display; Jettora needs a graphical session (DISPLAY is not set)"
Missing="$(unused_display)"
run_case "DISPLAY without a server" \
    "jettora: cannot open the X display $Missing; Jettora needs a graphical session" DISPLAY="$Missing"
mkdir -m 0700 "$E2E_TMP/runtime"
run_case "WAYLAND_DISPLAY without a compositor" \
    "jettora: cannot open the Wayland display $E2E_TMP/runtime/jettora-none; Jettora needs a graphical session" \
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" WAYLAND_DISPLAY=jettora-none QT_QPA_PLATFORM=wayland
# libwayland's own complaint comes before no line of ours.
run_case "WAYLAND_DISPLAY by name, with no runtime directory" \
    "jettora: cannot open the Wayland display jettora-none (XDG_RUNTIME_DIR is not set); Jettora needs a graphical session" \
    WAYLAND_DISPLAY=jettora-none QT_QPA_PLATFORM=wayland

# Compositors that accept the connection and then hang up at once, or never
# answer; the same through a socket handed over in WAYLAND_SOCKET, and a
# WAYLAND_SOCKET that is no socket. The one that never answers is given a
# short start-up deadline (10 s unless set), which it has to run out.
Fake="$(dirname "${BASH_SOURCE[0]}")/fake_compositor.py"
Pids=()
for Kind in hangup silent; do
    python3 "$Fake" listen "$Kind" "$E2E_TMP/$Kind" >"$E2E_TMP/$Kind.out" &
    Pids+=($!)
done
stop_fakes() {
    kill "${Pids[@]}" 2>/dev/null || true
    wait "${Pids[@]}" 2>/dev/null || true
    rm -f "/tmp/.X11-unix/X${Silent#:}"
}
Silent="$(unused_display)"
E2E_CLEANUPS+=(stop_fakes)
for Kind in hangup silent; do
    e2e_poll 10 grep -q ready "$E2E_TMP/$Kind.out" || e2e_fail "the fake compositor $Kind did not start"
done
Hung="Jettora needs a graphical session"
Wayland=(XDG_RUNTIME_DIR="$E2E_TMP/runtime" QT_QPA_PLATFORM=wayland)
Within=5
run_case "a compositor that hangs up at once" \
    "jettora: cannot open the Wayland display $E2E_TMP/hangup: the compositor hung up at once; $Hung" \
    "${Wayland[@]}" WAYLAND_DISPLAY="$E2E_TMP/hangup"
run_case "WAYLAND_SOCKET that is no socket" \
    "jettora: cannot open the Wayland display handed over in WAYLAND_SOCKET=0: descriptor 0 is no socket; $Hung" \
    "${Wayland[@]}" WAYLAND_SOCKET=0
Launcher=(python3 "$Fake" hand-over hangup)
run_case "a compositor handed over in WAYLAND_SOCKET that hangs up at once" \
    "jettora: cannot open the Wayland display handed over in WAYLAND_SOCKET=[0-9]*: the compositor hung up at once; $Hung" \
    "${Wayland[@]}"
Within=4
Launcher=(python3 "$Fake" hand-over silent)
run_case "a compositor handed over in WAYLAND_SOCKET that never answers" \
    "jettora: the Wayland compositor handed over in WAYLAND_SOCKET=[0-9]* does not answer: no window after 0.5 s; $Hung" \
    "${Wayland[@]}" JETTORA_STARTUP_TIMEOUT=0.5
Launcher=()
run_case "a compositor that never answers" \
    "jettora: the Wayland compositor at $E2E_TMP/silent does not answer: no window after 0.5 s; $Hung" \
    "${Wayland[@]}" WAYLAND_DISPLAY="$E2E_TMP/silent" JETTORA_STARTUP_TIMEOUT=0.5
# An X server that never answers: a display socket of the silent kind.
python3 "$Fake" listen silent "/tmp/.X11-unix/X${Silent#:}" >"$E2E_TMP/x.out" &
Pids+=($!)
e2e_poll 10 grep -q ready "$E2E_TMP/x.out" || e2e_fail "the fake X server did not start"
run_case "an X server that never answers" \
    "jettora: the X server at $Silent does not answer: no window after 0.5 s; $Hung" \
    DISPLAY="$Silent" JETTORA_STARTUP_TIMEOUT=0.5
stop_fakes
Within=30

# A display that works does not hide a plugin that cannot be loaded.
e2e_start_x
run_case "a platform plugin that is not installed" \
    'jettora: cannot load the Qt platform plugin "bogus": no such plugin is installed (there are: *xcb*)' \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=bogus

# A scale factor Qt cannot lay the window out at, on a display that works:
# without the check a negative one crashes in the first paint and the others
# leave the program waiting for ever for a window Qt never shows.
for Setting in QT_SCALE_FACTOR={-1,0,nan,inf,0.0001,1e9} "QT_SCREEN_SCALE_FACTORS=1;0.0001"; do
    run_case "$Setting" "jettora: cannot scale the window by $Setting: a scale factor is a number from 0.001 to 1000000" \
        DISPLAY="$DISPLAY" "$Setting"
done
# Factors that pass one by one, but not multiplied together.
for Pair in "1000000 1000000 1e+12" "0.001 0.5 0.0005"; do
    read -r All Screen Product <<<"$Pair"
    run_case "QT_SCALE_FACTOR=$All with QT_SCREEN_SCALE_FACTORS=$Screen" \
        "jettora: cannot scale the window by QT_SCALE_FACTOR=$All and QT_SCREEN_SCALE_FACTORS=$Screen: together they scale it by $Product, and a scale factor is a number from 0.001 to 1000000" \
        DISPLAY="$DISPLAY" QT_SCALE_FACTOR="$All" QT_SCREEN_SCALE_FACTORS="$Screen"
done

# With few file descriptors, as few as a bare Qt window starts with, the
# window comes up and paints its picture.
Case="ulimit -n 16"
e2e_start_app /bin/bash -c 'ulimit -n 16 && exec "$0"' "$Binary"
Wid="$(e2e_wait_window "$Title")"
read -r X Y < <(e2e_client_origin "$Wid")
# The plan's green corner, painted by the threads that stretch the picture.
painted() {
    e2e_shot few-descriptors.png
    e2e_color_near "$(e2e_pixel few-descriptors.png $((X + 60)) $((Y + 20)))" 106,158,74 40
}
e2e_poll 10 painted || fail "the window did not paint its picture: $(cat "$E2E_APP_ERR")"
e2e_running "$E2E_APP_PID" || fail "the program ended: $(cat "$E2E_APP_ERR")"
e2e_stop "$E2E_APP_PID"
E2E_APP_PID=""

((Failures == 0)) || exit 1
echo "no_display: passed"
