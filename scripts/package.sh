#!/usr/bin/env bash
# Builds the Debian package jettora_<version>_<arch>.deb from the tree with
# dpkg-buildpackage and debhelper (debian/), installing what is missing
# first. dpkg-buildpackage leaves its results beside the tree it builds and
# its leftovers inside it, so it builds a copy of the tree in OUT-DIR/jettora/
# and the package lands in OUT-DIR. Prints the package's path.
#
#   scripts/package.sh [OUT-DIR]     OUT-DIR defaults to build-deb/
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Out="${1:-$Root/build-deb}"

die() {
    echo "package.sh: $*" >&2
    exit 1
}

"$Root/scripts/setup.sh"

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
(cd "$Tree" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$Log" 2>&1 || {
    tail -n 40 "$Log" >&2
    die "dpkg-buildpackage failed; the whole log is $Log"
}

Version="$(cd "$Tree" && dpkg-parsechangelog -S Version)"
Deb="$Out/jettora_${Version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
[[ -f "$Deb" ]] || die "dpkg-buildpackage made no $Deb; the log is $Log"
echo "$Deb"
