#!/usr/bin/env bash
# Builds Jettora optimised into build-release/ and measures it against bare
# references, side by side in one run, on an X server of its own: first
# paint, memory, a firing cycle's repaint, the picture's decode, and CPU
# while idle and while firing; then first paint and memory once more on a
# headless sway of its own. Takes about two minutes; prints two tables.
# Extra arguments go to the benchmark (--runs N: startups of each window).
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Build="$Root/build-release"

"$Root/scripts/setup.sh"
# The tests are left out: this build is for measuring only.
cmake -S "$Root" -B "$Build" -DCMAKE_BUILD_TYPE=Release -DJETTORA_BENCH=ON -DJETTORA_TESTS=OFF >/dev/null
cmake --build "$Build" -j"$(nproc)" --target jettora_bench jettora_bench_bare

source "$Root/tests/e2e/lib.sh"
e2e_start_x
Runtime="$E2E_TMP/runtime"
mkdir -p -m 0700 "$Runtime"
env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$Runtime" \
    "$Build/bench/jettora_bench" "$@"

# The same start-up on Wayland, with the compositor the end-to-end checks use.
source "$Root/tests/e2e/sway.sh"
e2e_start_sway
env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 QT_QPA_PLATFORM=wayland \
    "$Build/bench/jettora_bench" --wayland "$@"
