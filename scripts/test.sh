#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite under a virtual X display
# (video tests need OpenGL through Xvfb; the others use Qt's offscreen platform).
#   scripts/test.sh [--sanitize] [--build-only] [ctest options]
# --sanitize builds into build-asan with AddressSanitizer + UndefinedBehaviorSanitizer and runs the
# same suite there: any sanitizer report (leaks outside cmake/lsan.supp included) fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  export VELORIX_BUILD_DIR=${VELORIX_BUILD_DIR:-$root/build-asan}
  # The suite needs no benchmarks; bench/churn/run_churn.sh builds its own there when asked.
  export VELORIX_CMAKE_ARGS="${VELORIX_CMAKE_ARGS:-} -DVELORIX_SANITIZE=ON -DVELORIX_BUILD_BENCH=OFF"
fi
build=${VELORIX_BUILD_DIR:-$root/build}
build_only=false
if [ "${1:-}" = "--build-only" ]; then
  shift
  build_only=true
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if $build_only; then
  exit 0
fi

cd "$build"
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
    ctest --output-on-failure --timeout 300 -j "${VELORIX_TEST_JOBS:-2}" "$@"
