#!/usr/bin/env bash
# Cross-builds velorix.exe, the tests and the benchmarks that run on Windows into build-win/
# (or $VELORIX_BUILD_DIR), against the Windows dependency prefix.
#   VELORIX_WIN_DEPS  the prefix folder (holding qt6-mingw/, or qt6-mingw itself) or its packed
#                     .tar.xz; a packed file is unpacked once into $VELORIX_WIN_DEPS_CACHE
#                     (default ~/.cache/velorix-win-deps/<file name>). Unset: /opt/velorix-win-deps,
#                     else the packed prefix in ../shared/windows/ beside the checkout.
#   VELORIX_CMAKE_ARGS extra configure options (e.g. -DVELORIX_BUILD_BENCH=OFF)
# Extra arguments are build targets (default: everything).
# Prints the prefix's qt6-mingw folder on its last line when VELORIX_PRINT_PREFIX=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build-win}
. "$root/scripts/windows/prefix.sh"
qt=$(velorix_win_prefix)
. "$root/scripts/compiler-cache.sh"
velorix_compiler_cache "$root"

# Debian's native Qt 6.4.2 supplies the host tools (moc, rcc, qmlcachegen, qmltyperegistrar).
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/toolchain-mingw64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${cache_args[@]}" \
    ${VELORIX_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
