#!/usr/bin/env bash
# Builds Jettora, installing what building and running it need first, and
# starts it. The tests are left out of a build directory made here, for
# what they need is scripts/test.sh's to install; one configured before
# keeps its settings.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$Root/scripts/setup.sh" run
Settings=()
if [[ ! -f "$Root/build/CMakeCache.txt" ]]; then
    Settings=(-DJETTORA_TESTS=OFF -DJETTORA_BENCH=OFF)
fi
cmake -S "$Root" -B "$Root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${Settings[@]}"
# JETTORA_JOBS bounds the build on a machine shared with others.
cmake --build "$Root/build" -j"${JETTORA_JOBS:-$(nproc)}" --target jettora
exec "$Root/build/src/jettora" "$@"
