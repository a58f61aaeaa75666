# Running apt-get as root, the way the set-up scripts need it; sourced, not
# run. apt is often busy on a user's machine (unattended upgrades hold its
# locks for minutes), so a lock held by someone else is waited for, up to
# JETTORA_APT_WAIT seconds (default 600), instead of failing at once.
# dpkg's lock is waited for by apt itself (DPkg::Lock::Timeout); the locks of
# the package lists and of the download cache it does not wait for, so a
# command that failed on one of those is run again once it is free.

JettoraAptWait="${JETTORA_APT_WAIT:-600}"

as_root() {
    if [[ $EUID -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "${0##*/}: installing packages needs root: run this as root, or install sudo" >&2
        return 1
    fi
}

# apt_get ARGS...: apt-get ARGS as root, non-interactive, waiting for apt's
# locks.
apt_get() {
    local Deadline=$((SECONDS + JettoraAptWait)) Said Status
    Said="$(mktemp)"
    while true; do
        Status=0
        as_root env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$JettoraAptWait" "$@" 2>"$Said" || Status=$?
        cat "$Said" >&2
        if ((Status == 0)) || ! grep -q 'Could not get lock\|Unable to lock' "$Said" || ((SECONDS >= Deadline)); then
            rm -f "$Said"
            return "$Status"
        fi
        echo "${0##*/}: apt is busy; waiting for its lock" >&2
        sleep 5
    done
}
