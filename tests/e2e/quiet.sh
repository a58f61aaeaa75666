#!/usr/bin/env bash
# The program keeps no log and writes nothing on its own output in a session
# that goes well: not when started, as root would be, with no XDG_RUNTIME_DIR,
# and not when the footer's opener complains, as xdg-open does with no
# browser installed. A warning about something the user has to fix still
# shows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

Address='https://www.jettora.example/'

e2e_start_x

# An opener that talks on both its outputs and fails; what it got, noted
# last, shows that it has said all it had to say.
mkdir -p "$E2E_TMP/bin"
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
for N in 1 2 3 4 5 6 7 8; do
    echo "xdg-open: no method available for opening '\$1' (\$N)" >&2
    echo "xdg-open: tried browser \$N"
done
printf '%s\n' "\$#" "\$@" >"$E2E_TMP/opener.args.tmp"
mv "$E2E_TMP/opener.args.tmp" "$E2E_TMP/opener.args"
exit 3
EOF
chmod +x "$E2E_TMP/bin/xdg-open"

# start_quiet TMPDIR: the program with no XDG_RUNTIME_DIR, so that Qt falls
# back to a runtime directory under TMPDIR, and the opener above first on
# PATH.
start_quiet() {
    mkdir -p "$1"
    env -u XDG_RUNTIME_DIR TMPDIR="$1" PATH="$E2E_TMP/bin:$PATH" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        "$JETTORA_BIN" >"$E2E_APP_OUT" 2>"$E2E_APP_ERR" </dev/null &
    E2E_APP_PID=$!
}

close_and_wait() {
    timeout 10 xdotool windowactivate --sync "$1" || e2e_fail "cannot activate the window"
    xdotool key alt+F4
    e2e_wait_app_exit
    ((E2E_APP_STATUS == 0)) || e2e_fail "the program exited with $E2E_APP_STATUS"
}

start_quiet "$E2E_TMP/tmp"
Wid="$(e2e_wait_window "$Title")"
e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "the window is not maximised"
read -r X Y < <(e2e_client_origin "$Wid")
read -r W H < <(e2e_window_size "$Wid")

# The footer's text is centred on the bottom 20 rows.
xdotool mousemove $((X + W / 2)) $((Y + H - 10)) click 1
e2e_poll "$E2E_TIMEOUT" test -s "$E2E_TMP/opener.args" || e2e_fail "the footer click started no opener"
printf '%s\n' 1 "$Address" | cmp -s - "$E2E_TMP/opener.args" \
    || e2e_fail "the opener was not given the address as one argument: $(cat "$E2E_TMP/opener.args")"
close_and_wait "$Wid"
[[ ! -s "$E2E_APP_ERR" ]] || e2e_fail "the program wrote on stderr: $(cat "$E2E_APP_ERR")"
[[ ! -s "$E2E_APP_OUT" ]] || e2e_fail "the program wrote on stdout: $(cat "$E2E_APP_OUT")"
e2e_log "no XDG_RUNTIME_DIR and a complaining opener: nothing on the program's output"

# Qt's fallback runtime directory made by someone else, open to all: that one
# says so, and the missing variable itself still does not.
Shared="$E2E_TMP/shared-tmp"
mkdir -p -m 0755 "$Shared/runtime-$(id -un)"
chmod 0755 "$Shared/runtime-$(id -un)"
start_quiet "$Shared"
Wid="$(e2e_wait_window "$Title")"
close_and_wait "$Wid"
Expected="QStandardPaths: wrong permissions on runtime directory $Shared/runtime-$(id -un), 0755 instead of 0700"
[[ "$(cat "$E2E_APP_ERR")" == "$Expected" ]] \
    || e2e_fail "a runtime directory open to all was not the one line on stderr: $(cat "$E2E_APP_ERR")"
e2e_log "passed"
