#!/usr/bin/env bash
# The Windows stage of CI: cross-build, the tests under Wine, the installer and its check. Runs when
# VELORIX_WIN_DEPS names the dependency prefix (folder or packed file) or ../shared/windows/ beside
# the checkout holds a packed one; otherwise says so in one line and succeeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${VELORIX_WIN_DEPS:-}" ]; then
    packed=$(ls "$root"/../shared/windows/velorix-win-deps-*.tar.xz 2>/dev/null | tail -n 1 || true)
    if [ -z "$packed" ]; then
        echo "Windows stage skipped: no dependency prefix (set VELORIX_WIN_DEPS to the folder or .tar.xz that scripts/windows/build-deps.sh makes)"
        exit 0
    fi
    export VELORIX_WIN_DEPS=$packed
fi
export VELORIX_BUILD_DIR=${VELORIX_BUILD_DIR:-$root/build-win}
# The benchmarks are not run here; building them would only cost time.
export VELORIX_CMAKE_ARGS="${VELORIX_CMAKE_ARGS:-} -DVELORIX_BUILD_BENCH=OFF"
start=$SECONDS
"$root/scripts/windows/install-deps.sh"
# The app and the tests that run under Wine here, nothing else (with no libmpv-2.dll, the tests that
# load libmpv would only be skipped).
"$root/scripts/windows/build.sh" velorix
. "$root/scripts/windows/prefix.sh"
mpv=(); [ -f "$(velorix_win_prefix)/bin/libmpv-2.dll" ] && mpv=(--libmpv)
mapfile -t targets < <(python3 "$root/scripts/windows/run_tests.py" --build "$VELORIX_BUILD_DIR" --list-targets "${mpv[@]}")
"$root/scripts/windows/build.sh" "${targets[@]}"
echo "Windows stage: built in $((SECONDS - start)) s"
"$root/scripts/windows/package.sh"
# The window tests wait for the process-exit hang under Wine to be understood (README): here only
# the tests that need no window.
VELORIX_WIN_WINDOW_TESTS=${VELORIX_WIN_WINDOW_TESTS:-0} "$root/scripts/windows/test.sh"
echo "Windows stage: done in $((SECONDS - start)) s"
