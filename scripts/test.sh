#!/usr/bin/env bash
# Builds Jettora and runs every test. Each step is a function and main runs
# them in order, so a new kind of check is one more function and one more
# line in main.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Jobs="$(nproc)"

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
    "$Root/scripts/setup.sh"
}

build_release() {
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

test_release() {
    run_tests build
}

main() {
    install_packages
    build_release
    test_release
}

main "$@"
