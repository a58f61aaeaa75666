# Clean Debian 12 systems of the project's own, for the checks that what a
# list of packages names is all that is needed: the package's Build-Depends,
# the run set of scripts/setup.sh. Sourced, not run; needs root (chroot,
# mounts) and debootstrap.
#
# A minimal bookworm (debootstrap --variant=minbase, from the mirror this
# machine's apt uses, or JETTORA_DEBIAN_MIRROR) is made once into the cache
# outside the checkout; each prepared system is a copy of it with a
# list of packages installed, kept under a key (a hash of what names the
# list), so that a change to the list makes it afresh and an unchanged one
# costs nothing. Commands run in it in a mount namespace of their own, so
# nothing mounted for them outlives them, and /tmp is a fresh tmpfs each
# time: a build there leaves the prepared system as it was.

ChrootCache="${JETTORA_CACHE:-$HOME/.cache/jettora}/chroot"
# host_mirror SUITE: the first address this machine's apt takes SUITE from,
# so that the clean systems use the mirror it is set up with.
host_mirror() {
    local Sources Found=()
    for Sources in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$Sources" ]] && mapfile -t -O "${#Found[@]}" Found < <(awk -v Suite="$1" '
            /^URIs:/ { Uri = $2 } /^$/ { Uri = "" }
            /^Suites:/ { for (I = 2; I <= NF; I++) if ($I == Suite && Uri != "") print Uri }' "$Sources")
    done
    if [[ -f /etc/apt/sources.list ]]; then
        mapfile -t -O "${#Found[@]}" Found < <(awk -v Suite="$1" '$1 == "deb" && $3 == Suite { print $2 }' /etc/apt/sources.list)
    fi
    echo "${Found[0]:-}"
}
ChrootMirror="${JETTORA_DEBIAN_MIRROR:-$(host_mirror bookworm)}"
ChrootMirror="${ChrootMirror:-http://deb.debian.org/debian}"
ChrootSecurity="${JETTORA_DEBIAN_SECURITY:-$(host_mirror bookworm-security)}"
ChrootSecurity="${ChrootSecurity:-http://deb.debian.org/debian-security}"
ChrootSource="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

chroot_die() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# chroot_base: the minimal system's tarball, made the first time.
chroot_base() {
    local Tar="$ChrootCache/bookworm-minbase.tar"
    [[ -f "$Tar" ]] && return 0
    command -v debootstrap >/dev/null || chroot_die "debootstrap is not installed (scripts/setup.sh installs it)"
    echo "${0##*/}: making a minimal Debian 12 once into $ChrootCache (a few minutes)" >&2
    local Dir
    Dir="$(mktemp -d "$ChrootCache/minbase.XXXXXX")"
    debootstrap --variant=minbase bookworm "$Dir" "$ChrootMirror" >"$Dir.log" 2>&1 || {
        tail -n 20 "$Dir.log" >&2
        rm -rf "$Dir"
        chroot_die "debootstrap failed; its log is $Dir.log"
    }
    # The same suites as a Debian 12 system is set up with, so that its
    # packages are the versions a user's machine has.
    cat >"$Dir/etc/apt/sources.list" <<SOURCES
deb $ChrootMirror bookworm main
deb $ChrootMirror bookworm-updates main
deb $ChrootSecurity bookworm-security main
SOURCES
    # No service of an installed package starts in there.
    printf '#!/bin/sh\nexit 101\n' >"$Dir/usr/sbin/policy-rc.d"
    chmod 0755 "$Dir/usr/sbin/policy-rc.d"
    rm -rf "$Dir/var/cache/apt/archives/"*.deb "$Dir/var/lib/apt/lists/"*_* 
    tar -C "$Dir" -cf "$Tar.tmp" . && mv "$Tar.tmp" "$Tar"
    rm -rf "$Dir" "$Dir.log"
}

# chroot_exec DIR [--ro|--rw HOST-DIR INSIDE]... -- COMMAND...: COMMAND as
# root inside DIR, with /proc, a fresh /tmp and the host's name servers, and
# each HOST-DIR mounted at INSIDE, read-only or not. Of the environment only
# JETTORA_JOBS goes in.
chroot_exec() {
    local Dir="$1"
    shift
    cp -L /etc/resolv.conf "$Dir/etc/resolv.conf" 2>/dev/null || true
    unshare --mount --propagation private -- /bin/bash -euc '
        Dir="$1"
        shift
        mount -t proc proc "$Dir/proc"
        mount -t tmpfs -o mode=1777 tmpfs "$Dir/tmp"
        while [[ "$1" != -- ]]; do
            mkdir -p "$Dir$3"
            mount --bind "$2" "$Dir$3"
            [[ "$1" == --rw ]] || mount -o remount,bind,ro "$Dir$3"
            shift 3
        done
        shift
        exec chroot "$Dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive ${JETTORA_JOBS:+JETTORA_JOBS="$JETTORA_JOBS"} "$@"
    ' chroot_exec "$Dir" "$@"
}

# chroot_prepared NAME KEY SETUP...: prints the directory of the system NAME
# at KEY, made from the minimal one by running SETUP... inside it the first
# time, with the checkout at /src, read-only; older keys of NAME are
# removed. Two runs at once wait for each other.
chroot_prepared() {
    local Name="$1" Key="$2"
    shift 2
    local Dir="$ChrootCache/$Name-$Key"
    mkdir -p "$ChrootCache"
    exec {ChrootLock}>"$ChrootCache/.lock"
    flock "$ChrootLock"
    if [[ ! -f "$Dir/.prepared" ]]; then
        chroot_base
        rm -rf "$Dir"
        mkdir "$Dir"
        tar -C "$Dir" -xf "$ChrootCache/bookworm-minbase.tar"
        echo "${0##*/}: preparing the clean Debian 12 $Name once (a few minutes)" >&2
        chroot_exec "$Dir" --ro "$ChrootSource" /src -- "$@" >"$Dir.log" 2>&1 || {
            tail -n 30 "$Dir.log" >&2
            rm -rf "$Dir"
            chroot_die "preparing $Name failed; the log is $Dir.log"
        }
        rm -f "$Dir/var/cache/apt/archives/"*.deb
        touch "$Dir/.prepared"
        local Old
        for Old in "$ChrootCache/$Name"-*; do
            [[ "$Old" == "$Dir" || "$Old" == "$Dir.log" ]] || rm -rf "$Old"
        done
    fi
    flock -u "$ChrootLock"
    exec {ChrootLock}>&-
    echo "$Dir"
}
