#!/usr/bin/env bash
# Configures and builds the app, tests and benchmarks into build/ (or $VELORIX_BUILD_DIR).
# Extra configure options come from $VELORIX_CMAKE_ARGS (e.g. -DVELORIX_SANITIZE=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VELORIX_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
