#!/usr/bin/env bash
# scripts/run.sh on a clean Debian 12 installs what building and running
# need and no more, and with that builds and starts the program: in a
# minimal system (scripts/chroot.sh) that holds only what
# `scripts/setup.sh run` installed, made once per version of setup.sh,
# run.sh builds the checkout and answers --version. Needs root.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$Root/scripts/chroot.sh"

((EUID == 0)) || { echo "run_set: needs root for its clean Debian 12; skipped" >&2; exit 77; }
Key="$(sha256sum "$Root/scripts/setup.sh" "$Root/scripts/apt.sh" | sha256sum | cut -c1-16)"
Dir="$(chroot_prepared run-set "$Key" /src/scripts/setup.sh run)"
[[ "${1:-}" != --prepare ]] || exit 0

Failures=0
fail() {
    echo "FAIL: $*" >&2
    Failures=$((Failures + 1))
}

# None of what only the tests, the fuzzers, the packaging or the Windows
# build need.
Installed="$(chroot_exec "$Dir" -- dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }')"
for Package in xvfb openbox xdotool imagemagick sway orca speech-dispatcher at-spi2-core googletest libgtest-dev \
    clang lintian debhelper debootstrap python3-pyatspi qt6-base-private-dev wine nsis; do
    grep -qxF "$Package" <<<"$Installed" && fail "the run set brought $Package"
done
echo "run_set: $(wc -l <<<"$Installed") packages installed in all" >&2

Log="$(mktemp "${TMPDIR:-/tmp}/jettora-run-set.XXXXXX")"
if chroot_exec "$Dir" --ro "$Root" /src -- /bin/bash -ec '
    mkdir /tmp/tree
    tar -C /src --exclude-vcs --exclude="./build*" --exclude=./out -cf - . | tar -C /tmp/tree -xf -
    /tmp/tree/scripts/run.sh --version' >"$Log" 2>&1; then
    Said="$(tail -n 1 "$Log")"
    [[ "$Said" == "jettora 2.0" ]] || fail "run.sh --version ended with: $Said"
    grep -q "setup.sh: installing" "$Log" && fail "run.sh installed more than the run set: $(grep "setup.sh: installing" "$Log")"
else
    tail -n 30 "$Log" >&2
    fail "scripts/run.sh --version failed in the clean Debian 12"
fi
rm -f "$Log"

((Failures == 0)) || exit 1
echo "run_set: passed"
