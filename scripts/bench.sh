#!/usr/bin/env bash
# Builds Jettora optimised into build-release/ and measures it against bare
# references, side by side in one run, on an X server of its own: first
# paint, memory, a firing cycle's repaint, the picture's decode, and CPU
# while idle, while firing, and while firing with the screen reader Orca
# listening to each cycle; the Windows program's first paint and memory
# under Wine against a bare Qt window built for Windows the same way; then
# first paint and memory once more on a headless sway of its own. Takes
# about three minutes; prints three tables.
# Extra arguments go to the benchmark (--runs N: startups of each window).
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Build="$Root/build-release"

# --with-orca COMMAND...: how the benchmark runs one of its measurements
# with the screen reader Orca listening, as the Orca check sets it up, on the
# benchmark's X server but a session bus, AT-SPI bus and home of its own, so
# that no other measurement has a screen reader turned on. Prints the
# command's figures and how many of the firing run's cycles Orca spoke, or
# orca_skipped=1 when another Orca of this user runs: Orca runs once per
# user, and one started to replace it would end it.
if [[ "${1:-}" == --with-orca ]]; then
    shift
    if [[ -z "${JETTORA_ORCA_SESSION:-}" ]]; then
        if Other="$(pgrep -u "$(id -u)" -x orca)"; then
            echo "bench.sh: Orca already runs for this user (pid ${Other//$'\n'/, }): the row with Orca listening is skipped" >&2
            echo "orca_skipped=1"
            exit 0
        fi
        Status=0
        JETTORA_ORCA_SESSION=1 dbus-run-session -- bash "${BASH_SOURCE[0]}" --with-orca "$@" || Status=$?
        if ((Status == 77)); then
            echo "bench.sh: another Orca started for this user meanwhile: the row with Orca listening is skipped" >&2
            echo "orca_skipped=1"
            exit 0
        fi
        exit "$Status"
    fi
    source "$Root/tests/e2e/lib.sh"
    source "$Root/tests/e2e/orca_lib.sh"
    orca_private_home
    # The speech server's configuration, as e2e_start_x would have kept it.
    export XDG_CONFIG_HOME="$E2E_TMP/config"
    mkdir -p "$XDG_CONFIG_HOME"
    orca_start_a11y_bus
    # Orca as users run it: its debug log would ask the program much more.
    OrcaDebug=0 orca_start
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
    Spoken="$(orca_spoken 0 | grep -cE 'Nozzle [0-9]+ (firing|idle), average [0-9]' || true)"
    echo "spoken=$Spoken"
    exit 0
fi

"$Root/scripts/setup.sh"
# The tests are left out: this build is for measuring only.
cmake -S "$Root" -B "$Build" -DCMAKE_BUILD_TYPE=Release -DJETTORA_BENCH=ON -DJETTORA_TESTS=OFF >/dev/null
cmake --build "$Build" -j"${JETTORA_JOBS:-$(nproc)}" --target jettora jettora_bench jettora_bench_bare jettora_bench_x11 \
    jettora_bench_wayland

source "$Root/tests/e2e/lib.sh"
e2e_start_x
# The drag's row counts the X server's CPU too.
export JETTORA_BENCH_XSERVER_PID="$E2E_XVFB_PID"
Runtime="$E2E_TMP/runtime"
mkdir -p -m 0700 "$Runtime"
env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$Runtime" \
    "$Build/bench/jettora_bench" --orca "$Root/scripts/bench.sh" --program "$Build/src/jettora" "$@"

# The Windows program's start-up under Wine on the same X server, against a
# bare Qt window built the same way; the Windows build's Qt comes from the
# cache scripts/windows.sh fills.
windows_table() {
    source "$Root/scripts/windows.sh"
    "$Root/scripts/setup.sh" windows
    win_dependencies
    local WinBench="$Root/build-win/bench" Run="$Root/build-win/bench/run"
    win_configure "$WinBench" -DJETTORA_BENCH=ON -DJETTORA_TESTS=OFF
    cmake --build "$WinBench" -j"${JETTORA_JOBS:-$(nproc)}" --target jettora_bench jettora_bench_bare >/dev/null
    rm -rf "$Run"
    win_runtime "$Run"
    cp "$WinBench/bench/jettora_bench.exe" "$WinBench/bench/jettora_bench_bare.exe" "$Run/"
    source "$Root/tests/e2e/wine_lib.sh"
    wine_prefix
    env -u QT_QPA_PLATFORM -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 "$Build/bench/jettora_bench" --windows "$Run" "$@"
}
windows_table "$@"

# The same start-up on Wayland, with the compositor the end-to-end checks use.
source "$Root/tests/e2e/sway.sh"
e2e_start_sway
env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 QT_QPA_PLATFORM=wayland \
    "$Build/bench/jettora_bench" --wayland --program "$Build/src/jettora" "$@"
# Once more at scale 2 on the 1080p output, where the window does not fit
# and scrolls.
swaymsg output HEADLESS-1 scale 2 >/dev/null
env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 QT_QPA_PLATFORM=wayland \
    "$Build/bench/jettora_bench" --wayland --scaled --program "$Build/src/jettora" "$@"
