#!/usr/bin/env bash
# Builds the Debian package dist/velorix_<version>_<arch>.deb.
#   scripts/package.sh [cmake options]
# The options are the deployment settings of a package for a real service, for example
#   scripts/package.sh -DVELORIX_CATALOG_SERVER_URL=http://catalogo.example \
#                      -DVELORIX_SIGN_IN_SERVER_URL=https://acceso.example
# Builds the app alone in build-package/; with VELORIX_BUILD_DIR set, packages that build folder
# instead (scripts/test-package.sh reuses the suite's build so nothing is compiled twice).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${VELORIX_BUILD_DIR:-}" ]; then
  build=$VELORIX_BUILD_DIR
  configure=()
else
  build=$root/build-package
  configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIX_BUILD_TESTS=OFF -DVELORIX_BUILD_BENCH=OFF)
fi

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja "${configure[@]}" "$@" >/dev/null
cmake --build "$build" --target velorix velorix_icons -j "$(nproc)"
# CPack stages the install under its own folder; only the .deb goes to dist/.
(cd "$build" && cpack -B "$build/cpack" >/dev/null)
mkdir -p "$root/dist"
deb=$(cd "$build/cpack" && ls velorix_*.deb)
cp "$build/cpack/$deb" "$root/dist/"
echo "$root/dist/$deb"
