#!/usr/bin/env bash
# Started where no display can be opened, the program says in one line on
# stderr what failed (the display it could not open, the platform plugin it
# could not load, the scale factor it cannot take) and exits with status 1,
# without aborting.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Binary="${1:-${JETTORA_BIN:-}}"
[[ -x "$Binary" ]] || e2e_fail "set JETTORA_BIN or pass the binary"

Failures=0

fail() {
    echo "FAIL ($Case): $*" >&2
    Failures=$((Failures + 1))
}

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
    timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR TMPDIR="$E2E_TMP" \
        "$@" "$Binary" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || Status=$?

    ((Status != 124)) || { fail "still running after 30 s"; return; }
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
    "jettora: cannot open the Wayland display jettora-none; Jettora needs a graphical session" \
    XDG_RUNTIME_DIR="$E2E_TMP/runtime" WAYLAND_DISPLAY=jettora-none QT_QPA_PLATFORM=wayland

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

((Failures == 0)) || exit 1
echo "no_display: passed"
