#!/usr/bin/env bash
# Builds Jettora, installing what is missing first, and starts it.
set -euo pipefail

Root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$Root/scripts/setup.sh"
cmake -S "$Root" -B "$Root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$Root/build" -j"$(nproc)" --target jettora
exec "$Root/build/src/jettora" "$@"
