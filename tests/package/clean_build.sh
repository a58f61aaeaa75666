#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh inside a clean Debian 12
# that holds nothing but a minimal system and what debian/control's
# Build-Depends bring (with build-essential, which Debian's builders add),
# so that a build dependency missing from debian/control fails here as it
# would on Debian's own builders. That system is made once per version of
# debian/control (scripts/chroot.sh). Prints the package's path in OUT-DIR;
# with --prepare, only makes that system.
#   clean_build.sh OUT-DIR | --prepare
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
Out="${1:?usage: clean_build.sh OUT-DIR}"
source "$Root/scripts/chroot.sh"

((EUID == 0)) || chroot_die "building in a clean Debian 12 needs root"
Key="$(sha256sum "$Root/debian/control" | cut -c1-16)"
# apt-get build-dep reads the directory's debian/control.
Dir="$(chroot_prepared build-depends "$Key" /bin/sh -ec \
    'apt-get update && apt-get install -y --no-install-recommends ca-certificates &&
     apt-get build-dep -y --no-install-recommends /src')"

[[ "$Out" != --prepare ]] || exit 0
mkdir -p "$Out"
Out="$(cd "$Out" && pwd)"
# The checkout as scripts/package.sh copies it, without what a build left.
chroot_exec "$Dir" --ro "$Root" /src --rw "$Out" /out -- /bin/bash -ec '
    mkdir /tmp/tree
    tar -C /src --exclude-vcs --exclude="./build*" --exclude=./out -cf - . | tar -C /tmp/tree -xf -
    /tmp/tree/scripts/package.sh /out' >"$Out/clean.log" 2>&1 || {
    tail -n 40 "$Out/clean.log" >&2
    chroot_die "the package did not build in a clean Debian 12; the log is $Out/clean.log"
}
# The package's own path inside is /out/...; the same file is here.
Deb="$(tail -n 1 "$Out/clean.log")"
[[ "$Deb" == /out/*.deb && -f "$Out/${Deb#/out/}" ]] || chroot_die "no package came out; the log is $Out/clean.log"
echo "$Out/${Deb#/out/}"
