#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite under a virtual X display
# (video tests need OpenGL through Xvfb; the others use Qt's offscreen platform).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

cd "$build"
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
    ctest --output-on-failure --timeout 300 -j "${VELORIX_TEST_JOBS:-2}" "$@"
