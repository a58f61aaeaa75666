#!/usr/bin/env bash
# The program's command line, answered before any display is opened: --help
# and --version on standard output with status 0, anything it does not take
# in one line on standard error with status 2, a start-up timeout that is no
# number of seconds with status 1; and Qt's own options still reach Qt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Binary="${1:-${JETTORA_BIN:-}}"
[[ -x "$Binary" ]] || e2e_fail "set JETTORA_BIN or pass the binary"


# answer NAME STATUS STDOUT-PATTERN STDERR-PATTERN [ENV=VALUE...] -- ARGS...:
# runs the program with no display of any kind and matches what it said on
# each stream against the patterns (an empty one: nothing said there).
answer() {
    Case="$1"
    local Status="$2" OutPattern="$3" ErrPattern="$4"
    shift 4
    local Settings=()
    while [[ "$1" != -- ]]; do
        Settings+=("$1")
        shift
    done
    shift
    local Got=0
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR -u JETTORA_STARTUP_TIMEOUT \
        TMPDIR="$E2E_TMP" "${Settings[@]}" "$Binary" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null || Got=$?
    ((Got == Status)) || fail "exit status $Got, expected $Status; stderr: $(cat "$E2E_TMP/err")"
    # shellcheck disable=SC2053 # the patterns are patterns
    [[ "$(cat "$E2E_TMP/out")" == $OutPattern ]] || fail "stdout says: $(head -c 400 "$E2E_TMP/out")"
    # shellcheck disable=SC2053
    [[ "$(cat "$E2E_TMP/err")" == $ErrPattern ]] || fail "stderr says: $(cat "$E2E_TMP/err")"
    if [[ -n "$ErrPattern" ]]; then
        local Lines
        Lines="$(wc -l <"$E2E_TMP/err")"
        ((Lines == 1)) || fail "$Lines lines on stderr, expected 1"
    fi
}

answer "--version" 0 "jettora 2.0" "" -- --version
answer "--help" 0 "Usage: jettora *Keys:*Environment:*JETTORA_STARTUP_TIMEOUT*" "" -- --help
answer "-h" 0 "Usage: jettora *" "" -- -h
answer "--help after Qt's option" 0 "Usage: jettora *" "" -- -platform xcb --help
answer "an unknown option" 2 "" "jettora: unknown option '--bogus'*" -- --bogus
answer "an argument" 2 "" "jettora: unexpected argument 'foo'*" -- foo
answer "Qt's option without its value" 2 "" "jettora: the option '-display' needs a value" -- -display
answer "a timeout that is no number" 1 "" "jettora: JETTORA_STARTUP_TIMEOUT=abc is no number of seconds*" \
    JETTORA_STARTUP_TIMEOUT=abc --
answer "a bad command line before a bad timeout" 2 "" "jettora: unknown option '-bogus'*" \
    JETTORA_STARTUP_TIMEOUT=abc -- -bogus
# The manual page says what --help says: each variable and option it names.
Case="the manual page"
Manual="$(dirname "${BASH_SOURCE[0]}")/../../desktop/jettora.1"
Help="$("$Binary" --help)"
Names="$(grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b|\bDISPLAY\b|\bLANG\b|(^| )--?[a-z]+' <<<"$Help" | tr -d ' ' | sort -u)"
[[ -n "$Names" ]] || fail "--help names no variable or option"
for Name in $Names; do
    # The page writes each dash as \-.
    grep -qF -- "${Name//-/\\-}" "$Manual" || fail "jettora.1 does not name $Name, which --help does"
done

# Without the option Qt would find no display at all and end with status 1.
Case="-platform offscreen"
e2e_start_app DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$Binary" -platform offscreen -reverse -style fusion
! e2e_poll 2 e2e_exited "$E2E_APP_PID" || fail "the program ended: $(cat "$E2E_APP_ERR")"
e2e_stop "$E2E_APP_PID"
E2E_APP_PID=""

# Qt's X11 option alone names the display, and its title option the window.
e2e_start_x
Display="$DISPLAY"
Case="-display and -qwindowtitle"
e2e_start_app DISPLAY= QT_QPA_PLATFORM= "$Binary" -display "$Display" -qwindowtitle "Fountain from the command line"
e2e_wait_window "Fountain from the command line" >/dev/null || fail "no window named by -qwindowtitle"
e2e_stop "$E2E_APP_PID"
E2E_APP_PID=""

((Failures == 0)) || exit 1
echo "command_line: passed"
