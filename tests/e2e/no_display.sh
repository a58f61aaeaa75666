#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line on
# stderr and exits with status 1, without aborting.
set -euo pipefail

Binary="${1:-${JETTORA_BIN:-}}"
[[ -x "$Binary" ]] || { echo "FAIL: set JETTORA_BIN or pass the binary" >&2; exit 1; }

Expected="jettora: cannot open a display; Jettora needs a graphical session (is DISPLAY set?)"
Scratch="$(mktemp -d "${TMPDIR:-/tmp}/jettora-cli.XXXXXX")"
trap 'rm -rf "$Scratch"' EXIT
Failures=0

fail() {
    echo "FAIL ($Case): $*" >&2
    Failures=$((Failures + 1))
}

# run_case NAME ENV-ARGS...: runs the program under `env ENV-ARGS...`.
run_case() {
    Case="$1"
    shift
    local Status=0
    ulimit -c 0
    timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$Binary" \
        >"$Scratch/out" 2>"$Scratch/err" </dev/null || Status=$?

    ((Status != 124)) || { fail "still running after 30 s"; return; }
    ((Status != 134)) || fail "aborted (status 134)"
    ((Status == 1)) || fail "exit status $Status, expected 1"
    [[ ! -s "$Scratch/out" ]] || fail "printed on stdout: $(cat "$Scratch/out")"
    local Lines
    Lines="$(wc -l <"$Scratch/err")"
    ((Lines == 1)) || fail "$Lines lines on stderr, expected 1: $(cat "$Scratch/err")"
    [[ "$(cat "$Scratch/err")" == "$Expected" ]] || fail "stderr says: $(cat "$Scratch/err")"
}

# A display number no X server answers on: no socket and no lock file.
unused_display() {
    local N=99
    while [[ -e /tmp/.X11-unix/X$N || -e /tmp/.X$N-lock ]]; do
        N=$((N + 1))
    done
    echo ":$N"
}

run_case "no display variable"
run_case "DISPLAY without a server" DISPLAY="$(unused_display)"

((Failures == 0)) || exit 1
echo "no_display: passed"
