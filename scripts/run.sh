#!/usr/bin/env bash
# Installs what is needed, builds, starts the demo service on loopback and opens the app.
# The demo service (with its recordings streaming server on port 1935) stops when the app closes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build}
port=${VELORIX_DEMO_PORT:-8787}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/demo/make-media.sh" "$build/demo-data"

python3 "$root/demo/server.py" --port "$port" --data "$build/demo-data" > "$build/demo-server.log" &
demo=$!
trap 'kill $demo 2>/dev/null; wait $demo 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q READY "$build/demo-server.log" 2>/dev/null && break; sleep 0.1; done
grep -q READY "$build/demo-server.log" || { echo "the demo service did not start (port $port or 1935 busy?)"; exit 1; }

origin="http://127.0.0.1:$port"
export VELORIX_CATALOG_SERVER_URL=${VELORIX_CATALOG_SERVER_URL:-$origin}
export VELORIX_SIGN_IN_SERVER_URL=${VELORIX_SIGN_IN_SERVER_URL:-$origin}
export VELORIX_LOGO_IMAGE_URL=${VELORIX_LOGO_IMAGE_URL:-$origin/logo.png}
export VELORIX_RECORDINGS_SERVER_HOST=${VELORIX_RECORDINGS_SERVER_HOST:-127.0.0.1}
"$build/velorix"
