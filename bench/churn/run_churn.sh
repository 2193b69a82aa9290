#!/usr/bin/env bash
# Player churn figures: bench_churn in the normal build with and without the heap trim after each
# player (resident memory), then in the sanitizer build (reports and handles; its memory figures are
# the sanitizer's own and say nothing about the app).
#   bench/churn/run_churn.sh [CYCLES]      (default 500)
# Builds bench_churn in build/ and build-asan/ first.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cycles=${1:-500}
VELORIX_CMAKE_ARGS= VELORIX_BUILD_DIR=$root/build cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake -S "$root" -B "$root/build-asan" -G Ninja -DVELORIX_SANITIZE=ON -DVELORIX_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build" --target bench_churn
cmake --build "$root/build-asan" --target bench_churn
"$root/demo/make-media.sh" "$root/build/demo-data" >/dev/null
"$root/demo/make-media.sh" "$root/build-asan/demo-data" >/dev/null

run() {
  local dir=$1; shift
  echo "== $*"
  env VELORIX_DEMO_DATA="$dir/demo-data" "$@" \
    xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$dir/bench_churn" "$cycles" 2>"$dir/churn.err" \
    | grep -v '^QML\|^qt\.' || { echo "FAILED (stderr in $dir/churn.err)"; tail -30 "$dir/churn.err"; return 1; }
}

run "$root/build" VELORIX_HEAP_TRIM=0
run "$root/build" VELORIX_HEAP_TRIM=1
# Mesa's driver kept resident: see cmake/sanitize.cmake.
run "$root/build-asan" VELORIX_HEAP_TRIM=1 \
  LD_PRELOAD=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so \
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:verify_asan_link_order=0 \
  LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
reports=$(grep -c 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$root/build-asan/churn.err" || true)
echo "sanitizer reports: $reports"
