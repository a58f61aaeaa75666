#!/usr/bin/env bash
# Under a low address-space or thread limit the window still paints, the
# fountain picture too, and Alt+F4 closes it: nothing of a paint waits on a
# thread that the limit keeps from starting.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The thread limit counts every process of the user, so the program runs as
# a user of its own, which runs nothing else; root has no such limit.
E2E_LIMITS_USER="${E2E_LIMITS_USER:-jettora-limits}"
E2E_LIMITS_HOME=""
E2E_CLEANUPS+=(e2e_limits_cleanup)

e2e_limits_cleanup() {
    [[ -z "$E2E_LIMITS_HOME" ]] || rm -rf "$E2E_LIMITS_HOME"
}

e2e_limits_user() {
    e2e_system_user "$E2E_LIMITS_USER"
}

# e2e_start_limited LIMIT: the program under `ulimit -S LIMIT`, as that user
# when run as root.
e2e_start_limited() {
    local Limited=(/bin/bash -c "ulimit -S $1 && exec \"\$0\"" "$JETTORA_BIN")
    if [[ $EUID -ne 0 ]]; then
        e2e_start_app "${Limited[@]}"
        return
    fi
    e2e_limits_user
    E2E_LIMITS_HOME="$(mktemp -d /tmp/jettora-limits.XXXXXX)"
    mkdir -m 0700 "$E2E_LIMITS_HOME/runtime"
    chown -R "$E2E_LIMITS_USER:" "$E2E_LIMITS_HOME"
    chmod 0755 "$E2E_LIMITS_HOME"
    e2e_start_app /usr/sbin/runuser -u "$E2E_LIMITS_USER" -- env HOME="$E2E_LIMITS_HOME" \
        XDG_RUNTIME_DIR="$E2E_LIMITS_HOME/runtime" "${Limited[@]}"
}

e2e_painted() {
    e2e_shot "$Shot"
    e2e_points "$Shot" $((X + 20)) $((Y + 300)) $((X + 48 + 100)) $((Y + 8 + 40))
    ! e2e_color_near "${Pixels[0]}" 0,0,0 16 && ! e2e_color_near "${Pixels[1]}" "${Pixels[0]}" 4
}

Limits=("-v 160000" "-v 500000" "-u 6")
if [[ $EUID -ne 0 ]]; then
    e2e_log "the process limit is checked as root only, where the program runs as a user of its own"
    Limits=("-v 160000" "-v 500000")
fi

e2e_start_x
for Limit in "${Limits[@]}"; do
    Shot="limit${Limit// /}.png"
    e2e_start_limited "$Limit"
    Wid="$(e2e_wait_window "$Title")"
    e2e_poll "$E2E_TIMEOUT" e2e_maximised "$Wid" || e2e_fail "ulimit $Limit: the window is not maximised"
    read -r X Y < <(e2e_client_origin "$Wid")
    e2e_poll 10 e2e_painted \
        || e2e_fail "ulimit $Limit: the window is not painted (the form ${Pixels[0]}, the picture ${Pixels[1]})"
    timeout 10 xdotool windowactivate --sync "$Wid" || e2e_fail "ulimit $Limit: cannot activate the window"
    xdotool key alt+F4
    e2e_wait_app_exit 10
    ((E2E_APP_STATUS == 0)) || e2e_fail "ulimit $Limit: the program exited with status $E2E_APP_STATUS"
    e2e_limits_cleanup
    E2E_LIMITS_HOME=""
    e2e_log "ulimit $Limit: painted and closed"
done
e2e_log "passed"
