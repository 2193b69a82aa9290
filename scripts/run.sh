#!/usr/bin/env bash
# Installs what is needed, builds the app, starts the demo service on loopback and opens the app.
# The demo service (with its recordings streaming server, port 1935 unless VELORIX_RECORDINGS_SERVER_PORT
# says otherwise) stops when the app closes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build}
port=${VELORIX_DEMO_PORT:-8787}
export VELORIX_RECORDINGS_SERVER_PORT=${VELORIX_RECORDINGS_SERVER_PORT:-1935}

"$root/scripts/install-deps.sh"
# The demo service is Python and its media come from ffmpeg: the app is the only thing to compile.
echo "building the app only (scripts/test.sh builds the tests and benchmarks)"
"$root/scripts/build.sh" velorix
"$root/demo/make-media.sh" "$build/demo-data"

python3 "$root/demo/server.py" --port "$port" --recordings-port "$VELORIX_RECORDINGS_SERVER_PORT" --data "$build/demo-data" > "$build/demo-server.log" 2>&1 &
demo=$!
trap 'kill $demo 2>/dev/null; wait $demo 2>/dev/null' EXIT
for _ in $(seq 100); do
  grep -q READY "$build/demo-server.log" 2>/dev/null && break
  kill -0 $demo 2>/dev/null || break
  sleep 0.1
done
if ! grep -q READY "$build/demo-server.log"; then
  # The service says why (a taken port names the process holding it).
  cat "$build/demo-server.log" >&2
  echo "the demo service did not start; the app was not opened" >&2
  exit 1
fi

origin="http://127.0.0.1:$port"
export VELORIX_CATALOG_SERVER_URL=${VELORIX_CATALOG_SERVER_URL:-$origin}
export VELORIX_SIGN_IN_SERVER_URL=${VELORIX_SIGN_IN_SERVER_URL:-$origin}
export VELORIX_LOGO_IMAGE_URL=${VELORIX_LOGO_IMAGE_URL:-$origin/logo.png}
export VELORIX_RECORDINGS_SERVER_HOST=${VELORIX_RECORDINGS_SERVER_HOST:-127.0.0.1}
"$build/velorix"
