#!/usr/bin/env bash
# Builds the Debian package jettora_<version>_<arch>.deb from the tree with
# dpkg-buildpackage and debhelper (debian/), installing the package's
# missing build dependencies first. dpkg-buildpackage leaves its results
# beside the tree it builds and its leftovers inside it, so it builds a copy
# of the tree in OUT-DIR/jettora/ and the package lands in OUT-DIR. Prints
# the package's path.
#
#   scripts/package.sh [OUT-DIR]     OUT-DIR defaults to build-deb/
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Out="${1:-$Root/build-deb}"

die() {
    echo "package.sh: $*" >&2
    exit 1
}

source "$Root/scripts/apt.sh"

# What building the package needs, as debian/control says, and no more: the
# test toolchain scripts/setup.sh installs is not needed here. apt adds
# build-essential; dpkg-checkbuilddeps (dpkg-dev) tells whether anything is
# missing, so a machine that has it all does not touch the network.
install_build_depends() {
    if command -v dpkg-checkbuilddeps >/dev/null 2>&1 && (cd "$Root" && dpkg-checkbuilddeps) 2>/dev/null; then
        return 0
    fi
    echo "package.sh: installing the package's build dependencies" >&2
    apt_get update
    (cd "$Root" && apt_get build-dep -y --no-install-recommends ./)
    (cd "$Root" && dpkg-checkbuilddeps) || die "build dependencies still missing after apt-get build-dep"
}

install_build_depends

mkdir -p "$Out"
Out="$(cd "$Out" && pwd)"
Tree="$Out/jettora"
rm -rf "$Tree" "$Out"/jettora_* "$Out"/jettora-dbgsym_*

# The copy leaves out what .gitignore leaves out, and OUT-DIR itself when it
# lies inside the tree.
Excludes=(--exclude-vcs --exclude='./build*' --exclude=./out --exclude='*.png.tmp')
if [[ "$Out" == "$Root"/* ]]; then
    Excludes+=(--exclude="./${Out#"$Root"/}")
fi
mkdir "$Tree"
tar -C "$Root" "${Excludes[@]}" -cf - . | tar -C "$Tree" -xf -

Log="$Out/build.log"
(cd "$Tree" && dpkg-buildpackage -b -us -uc -j"${JETTORA_JOBS:-$(nproc)}") >"$Log" 2>&1 || {
    tail -n 40 "$Log" >&2
    die "dpkg-buildpackage failed; the whole log is $Log"
}

Version="$(cd "$Tree" && dpkg-parsechangelog -S Version)"
Deb="$Out/jettora_${Version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
[[ -f "$Deb" ]] || die "dpkg-buildpackage made no $Deb; the log is $Log"
echo "$Deb"
