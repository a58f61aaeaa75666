#!/usr/bin/env bash
# Builds Jettora and runs every test. Each step is a function and main runs
# them in order, so a new kind of check is one more function and one more
# line in main.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# JETTORA_JOBS bounds the build and the tests on a machine shared with others.
Jobs="${JETTORA_JOBS:-$(nproc)}"

# configure_and_build DIR [CMAKE_ARGS...]
configure_and_build() {
    local Dir="$1"
    shift
    cmake -S "$Root" -B "$Root/$Dir" "$@"
    cmake --build "$Root/$Dir" -j"$Jobs"
}

# run_tests DIR [CTEST_ARGS...]
run_tests() {
    local Dir="$1"
    shift
    ctest --test-dir "$Root/$Dir" --output-on-failure --no-tests=error -j"$Jobs" "$@"
}

install_packages() {
    "$Root/scripts/setup.sh" all
}

# The clean Debian 12s the package and the run set are built in, made once
# into the cache outside the checkout and again when what they hold changes
# (tests/package/), so that the tests themselves only build in them.
prepare_clean_debian() {
    if ((EUID == 0)); then
        "$Root/tests/package/clean_build.sh" --prepare
        "$Root/tests/package/run_set.sh" --prepare
    fi
}

build_release() {
    # The tests on, where scripts/run.sh made build/ without them.
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJETTORA_TESTS=ON
}

# The Windows program, cross-built with MinGW; the release tests run it
# under Wine. The first run on a machine builds Qt for Windows once into a
# cache outside the checkout (scripts/windows.sh).
build_windows() {
    "$Root/scripts/windows.sh"
}

test_release() {
    run_tests build
}

# The unit and widget tests again, with AddressSanitizer and
# UndefinedBehaviorSanitizer: a report of either, a leak among them, fails
# the run. Only the tests and the program are built there.
Sanitized=(test_platform test_application_end test_app test_fuzz_replay jettora e2e_label_pixels
    jettora_wayland_input)

build_sanitized() {
    cmake -S "$Root" -B "$Root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJETTORA_SANITIZE=ON -DJETTORA_BENCH=OFF
    cmake --build "$Root/build-asan" -j"$Jobs" --target "${Sanitized[@]}"
    # A test program missing from the list above would be left out unseen.
    if ctest --test-dir "$Root/build-asan" -N | grep -q '_NOT_BUILT'; then
        echo "test.sh: a test program is not built with the sanitizers; add it to Sanitized in $0" >&2
        ctest --test-dir "$Root/build-asan" -N | grep '_NOT_BUILT' >&2
        return 1
    fi
}

# with_sanitizers COMMAND...: runs COMMAND with a report of either sanitizer,
# a leak among them, ending the process that makes it with a failure.
# AsanMore adds options of AddressSanitizer's own.
with_sanitizers() {
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${AsanMore:+:$AsanMore}" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS="suppressions=$Root/tests/lsan.supp:print_suppressions=0" \
        "$@"
}

# Not the start-up's limits: AddressSanitizer reserves far more address
# space than an address-space limit leaves, so that check starts the
# release build only.
test_sanitized() {
    with_sanitizers run_tests build-asan -L '^(platform|app|cli)$' -E '^cli_startup_x11$'
}

# The window's first look and the firing runs once more, with the sanitizer
# build's program on a real X server: the program must end with status 0 and
# no report, which a leak at exit would break.
test_sanitized_e2e() {
    with_sanitizers run_tests build-asan -R '^e2e_(window|run)$'
}

# The Wayland check too, on a headless sway of its own. Where Qt's EGL
# integration loads (see WaylandBuffers), Mesa's EGL leaves a block of a
# driver it has unloaded by the exit, and the fast unwinder stops in that
# driver, so its report names nothing left to suppress; the full unwinder
# reaches the Qt frames below, which tests/lsan.supp names.
test_sanitized_wayland() {
    AsanMore=fast_unwind_on_malloc=0 with_sanitizers run_tests build-asan -R '^e2e_wayland$'
}

# Some thousands of inputs each, so that a change that breaks on one soon
# fails; a fixed seed makes a failure come back on the next run.
fuzz_briefly() {
    "$Root/scripts/fuzz.sh" 20000 -seed=1
}

main() {
    install_packages
    prepare_clean_debian
    build_release
    build_windows
    test_release
    build_sanitized
    test_sanitized
    test_sanitized_e2e
    test_sanitized_wayland
    fuzz_briefly
}

main "$@"
