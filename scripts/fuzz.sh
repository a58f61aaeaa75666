#!/usr/bin/env bash
# Builds the fuzzers with clang++ into build-fuzz/ and runs each for RUNS
# inputs (default 200000), starting from its committed seeds under
# fuzz/corpus/ and the program's own picture and layout. Inputs that find new
# paths are kept in build-fuzz/corpus/, never in the source tree. A fault
# stops with the input written to build-fuzz/artifacts/; once fixed, copy it
# to fuzz/regressions/<target>/ so the tests replay it for good.
#
#   scripts/fuzz.sh [RUNS [LIBFUZZER-ARGS...]]
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
Runs="${1:-200000}"
shift $(($# > 0 ? 1 : 0))
Extra=("$@")
Build="$Root/build-fuzz"

[[ "$Runs" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: RUNS must be a number, not '$Runs'" >&2; exit 2; }

build() {
    cmake -S "$Root" -B "$Build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DJETTORA_FUZZ=ON -DJETTORA_TESTS=OFF >/dev/null
    cmake --build "$Build" -j"${JETTORA_JOBS:-$(nproc)}" --target format_fuzz jpeg_fuzz layout_fuzz
}

# run_fuzzer NAME SEED-FILE [LIBFUZZER-ARGS...]
run_fuzzer() {
    local Name="$1" Seed="$2"
    shift 2
    local Work="$Build/corpus/$Name"
    mkdir -p "$Work" "$Build/artifacts"
    cp "$Seed" "$Work/"
    echo "fuzz.sh: $Name, $Runs inputs" >&2
    "$Build/fuzz/${Name}_fuzz" -runs="$Runs" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$Build/artifacts/$Name-" "$@" ${Extra[@]+"${Extra[@]}"} "$Work" "$Root/fuzz/corpus/$Name" \
        >"$Build/$Name.log" 2>&1 || {
        tail -n 60 "$Build/$Name.log" >&2
        echo "fuzz.sh: $Name failed; the input is in $Build/artifacts/, the log in $Build/$Name.log" >&2
        return 1
    }
    grep -E '^(Done|stat::number_of_executed_units)' "$Build/$Name.log" >&2 || true
}

main() {
    build
    # Qt's offscreen platform draws without a display; fontconfig's caches
    # are the one leak allowed, as in the sanitizer run of the tests.
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$Root/tests/lsan.supp:print_suppressions=0"
    XDG_RUNTIME_DIR="$(mktemp -d "${TMPDIR:-/tmp}/jettora-fuzz.XXXXXX")"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

    run_fuzzer format "$Root/fuzz/corpus/format/average.bin" -dict="$Root/fuzz/format.dict"
    run_fuzzer jpeg "$Root/resources/fountain.jpg"
    run_fuzzer layout "$Root/resources/UMainForm.dfm" -dict="$Root/fuzz/layout.dict" -max_len=16384
}

main "$@"
