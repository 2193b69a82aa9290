#!/usr/bin/env bash
# Builds the decoder fuzz targets with clang's libFuzzer (+ ASan/UBSan) into build-fuzz and runs each
# for a bounded time, printing executions and crashes. A dev tool: CI does not run it.
#   bench/fuzz/run_fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]
# Crashing inputs land in build-fuzz/crashes/<target>/; keep each one under tests/fuzz/regresiones/
# <target>/ once fixed, where test_fuzz_regresiones replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELORIX_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(login configuracion listas grabaciones capitulos canales)
fi

# The fuzzer runtime ships with Debian's clang.
if [ "$(dpkg-query -W -f='${Status}\n' clang libclang-rt-14-dev 2>/dev/null | grep -c 'install ok installed')" != 2 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi

cmake -S "$root/bench/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
python3 "$root/bench/fuzz/make_seeds.py" "$build/seeds" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
printf '%-14s %8s %12s %10s %8s %8s\n' target seconds executions exec/s corpus crashes
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  crashes=$build/crashes/$t
  mkdir -p "$corpus" "$crashes"
  seeds=$build/seeds/$t
  [ -d "$seeds" ] || seeds=
  log=$build/$t.log
  # Keep going after a crash so one run counts every distinct one (-fork keeps the workers apart).
  "$build/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -artifact_prefix="$crashes/" "$corpus" $seeds >"$log" 2>&1 || true
  # Fork mode reports "#<executions>: cov: ..." as it goes; the last one is the total.
  execs=$(grep -o '^#[0-9]*:' "$log" | tail -1 | tr -dc '0-9')
  found=$(find "$crashes" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  files=$(find "$corpus" -type f | wc -l)
  printf '%-14s %8s %12s %10s %8s %8s\n' "$t" "$seconds" "${execs:-0}" "$(( ${execs:-0} / seconds ))" "$files" "$found"
done
echo "logs and crashing inputs under $build"
