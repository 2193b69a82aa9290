#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, two at a time, each with a time limit: first every
# test that needs no window, then the window tests with Qt Quick's OpenGL backend (Wine cannot
# compile Qt's Direct3D shaders). Prints which ran, passed and were skipped and why; exits 1 when a
# test that ran did not pass.
#   scripts/windows/test.sh [-R REGEX]      (VELORIX_WIN_WINDOW_TESTS=0: the no-window phase only)
# Wine gets a private prefix in the build folder ($VELORIX_WINEPREFIX to change it). What a
# Windows process cannot start is made here on the Linux side and handed over in the environment:
# a TLS front with the test certificates (openssl, python3) and, when libmpv-2.dll exists, the demo
# service (python3).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build-win}
. "$root/scripts/windows/prefix.sh"
qt=$(velorix_win_prefix)
regex=""
[ "${1:-}" = "-R" ] && regex=${2:-}
[ -f "$build/build.ninja" ] || { echo "no Windows build in $build: run scripts/windows/build.sh"; exit 1; }

winpath() { echo "Z:${1//\//\\}"; }
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPREFIX=${VELORIX_WINEPREFIX:-$build/wineprefix}
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The DLLs of Qt, curl and the MinGW runtime are found on Wine's PATH; Qt finds its plugins and
# QML modules beside its own DLLs.
export WINEPATH="$(winpath "$qt/bin");$(winpath "$gcc_dlls");$(winpath /usr/x86_64-w64-mingw32/lib)"
export LC_ALL=C.UTF-8
# The tests run two at a time (VELORIX_WIN_TEST_JOBS), each worker in its own Wine prefix: its own
# registry, so each test still starts with an empty preferences store.
prefixes=("$WINEPREFIX")
for ((i = 2; i <= ${VELORIX_WIN_TEST_JOBS:-2}; i++)); do prefixes+=("$WINEPREFIX-$i"); done
for p in "${prefixes[@]}"; do
    if [ ! -f "$p/system.reg" ]; then
        echo "Windows tests: making the Wine prefix $p"
        (WINEPREFIX=$p wineboot --init >/dev/null 2>&1 && WINEPREFIX=$p wineserver -w) &
    fi
done
wait
stop_wine() { local p; for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k 2>/dev/null || true; done; }

logs=$build/wine-tests
rm -rf "$logs" && mkdir -p "$logs"
velorix_wine_fonts "$logs/fonts"
results=$logs/results.jsonl
: > "$results"

mpv=()
demo=""
tls_front=""
xservers=()
cleanup() {
    # (A killed process's wait fails: without the `|| true`, errexit would end the cleanup there.)
    [ -n "$demo" ] && kill "$demo" 2>/dev/null && wait "$demo" 2>/dev/null || true
    [ -n "$tls_front" ] && kill "$tls_front" 2>/dev/null && wait "$tls_front" 2>/dev/null || true
    stop_wine
    ((${#xservers[@]})) && kill "${xservers[@]}" 2>/dev/null
    return 0
}
trap cleanup EXIT
# TLS servers for the tests: Wine's Schannel cannot act as one, so a front here shows the test
# certificates and hands each connection over, decrypted, to the test's own plain server.
"$root/tests/support/make-test-certificates.sh" "$logs/tls"
python3 "$root/scripts/windows/tls_front.py" "$logs/tls" > "$logs/tls-front.log" 2>&1 &
tls_front=$!
for _ in $(seq 100); do grep -q READY "$logs/tls-front.log" && break; sleep 0.1; done
export VELORIX_TEST_TLS_FRONT=$(sed -n 's/^READY //p' "$logs/tls-front.log")
[ -n "$VELORIX_TEST_TLS_FRONT" ] || { echo "the TLS front did not start"; cat "$logs/tls-front.log"; exit 1; }
export VELORIX_TEST_TLS_DIR=$(winpath "$logs/tls")
if [ -f "$qt/bin/libmpv-2.dll" ]; then
    mpv=(--libmpv)
    "$root/demo/make-media.sh" "$build/demo-data" >/dev/null
    python3 "$root/demo/server.py" --port 0 --recordings-port 0 --data "$build/demo-data" > "$logs/demo-server.log" 2>&1 &
    demo=$!
    for _ in $(seq 100); do grep -q RECORDINGS "$logs/demo-server.log" && break; sleep 0.1; done
    export VELORIX_TEST_DEMO_ORIGIN=$(sed -n 's/^READY //p' "$logs/demo-server.log" | head -n 1)
    export VELORIX_TEST_DEMO_RECORDINGS_PORT=$(sed -n 's/^RECORDINGS .*://p' "$logs/demo-server.log" | head -n 1)
    [ -n "$VELORIX_TEST_DEMO_ORIGIN" ] || { echo "the demo service did not start"; cat "$logs/demo-server.log"; exit 1; }
fi

# Each phase on its own virtual display: Wine makes no window without one, not even the hidden
# ones through which Qt's event loop and a program's own windows (a test's helper copy) work.
# Wine's desktop starts again on each display. The second and later prefixes' tests have a display
# each, so that two window tests never take each other's keyboard focus.
displays=()
for ((i = 2; i <= ${#prefixes[@]}; i++)); do
    Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3> "$logs/display-$i" 2>/dev/null &
    xservers+=($!)
    for _ in $(seq 100); do [ -s "$logs/display-$i" ] && break; sleep 0.1; done
    [ -s "$logs/display-$i" ] || { echo "Xvfb did not start"; exit 1; }
    displays+=(":$(cat "$logs/display-$i")")
done
run() {
    stop_wine
    xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
        python3 "$root/scripts/windows/run_tests.py" --build "$build" --logs "$logs" --results "$results" \
            -R "$regex" "${mpv[@]}" --wineprefixes "$(IFS=,; echo "${prefixes[*]}")" \
            --displays "$(IFS=,; echo "${displays[*]}")" "$@"
}
echo "Windows tests under Wine, no window (Qt's offscreen platform), ${#prefixes[@]} at a time:"
run --phase nowindow
if [ "${VELORIX_WIN_WINDOW_TESTS:-1}" = 1 ]; then
    echo "Windows tests under Wine, window tests (QSG_RHI_BACKEND=opengl), ${#prefixes[@]} at a time:"
    run --phase window
else
    echo "Windows window tests not run (VELORIX_WIN_WINDOW_TESTS=0)"
    [ -f "$logs/needs-window.txt" ] && while read -r t; do
        echo "{\"name\": \"$t\", \"status\": \"skipped\", \"detail\": \"needs a window; window tests not run\", \"seconds\": 0}" >> "$results"
    done < "$logs/needs-window.txt"
fi

python3 - "$results" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
count = {s: sum(r["status"] == s for r in rows) for s in ("passed", "failed", "skipped")}
for r in rows:
    if r["status"] != "passed":
        print(f"  {r['status']}: {r['name']}: {r['detail']}")
print(f"Windows: {count['passed']} passed, {count['failed']} failed, {count['skipped']} skipped")
sys.exit(1 if count["failed"] else 0)
PY
