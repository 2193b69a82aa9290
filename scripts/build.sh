#!/usr/bin/env bash
# Configures and builds into build/ (or $VELORIX_BUILD_DIR): everything (app, tests, benchmarks),
# or only the targets named, e.g. `scripts/build.sh velorix` for the app alone.
# Extra configure options come from $VELORIX_CMAKE_ARGS (e.g. -DVELORIX_SANITIZE=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build}
. "$root/scripts/compiler-cache.sh"
velorix_compiler_cache "$root"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache_args[@]}" \
    ${VELORIX_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
