#!/usr/bin/env bash
# The Windows stage of CI: cross-build, the installer and its check, the tests under Wine.
#   scripts/windows/ci.sh [build|check]     (default: both, in that order)
# `build` compiles and needs no quiet machine; `check` packs the installer (signed: see below),
# checks it and runs the tests. Runs when VELORIX_WIN_DEPS names the dependency prefix (folder or packed file), when
# ../shared/windows/ beside the checkout holds a packed one, or when /opt/velorix-win-deps holds a
# finished one (in that order); otherwise says so in one line and succeeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
phase=${1:-all}
# CI takes the packed prefix beside the checkout when there is one: the same on every machine, and
# the one the compiler cache has seen (a prefix in another folder compiles every Windows file again).
# VELORIX_WIN_DEPS chooses another, e.g. this machine's own /opt/velorix-win-deps with libmpv-2.dll.
. "$root/scripts/windows/prefix.sh"
if [ -z "${VELORIX_WIN_DEPS:-}" ]; then
    packed=$(velorix_win_packed_prefix)
    [ -z "$packed" ] || export VELORIX_WIN_DEPS=$packed
fi
if ! qt=$(velorix_win_prefix 2>/dev/null); then
    [ "$phase" = check ] || echo "Windows stage skipped: no dependency prefix (make one with scripts/windows/build-deps.sh PREFIX and set VELORIX_WIN_DEPS to it or to its .tar.xz)"
    exit 0
fi
export VELORIX_BUILD_DIR=${VELORIX_BUILD_DIR:-$root/build-win}
# The benchmarks are not run here; building them would only cost time.
export VELORIX_CMAKE_ARGS="${VELORIX_CMAKE_ARGS:-} -DVELORIX_BUILD_BENCH=OFF"
mpv=(); [ -f "$qt/bin/libmpv-2.dll" ] && mpv=(--libmpv)
start=$SECONDS

if [ "$phase" != check ]; then
    "$root/scripts/windows/install-deps.sh"
    # The app and the tests that run under Wine here, nothing else (with no libmpv-2.dll, the tests
    # that load libmpv would only be skipped). The first build configures, so CTest can list them.
    "$root/scripts/windows/build.sh" velorix
    mapfile -t targets < <(python3 "$root/scripts/windows/run_tests.py" --build "$VELORIX_BUILD_DIR" --list-targets "${mpv[@]}")
    "$root/scripts/windows/build.sh" "${targets[@]}"
    echo "Windows stage: built in $((SECONDS - start)) s"
fi
if [ "$phase" != build ]; then
    # The signing path runs on every run: with no certificate given, a throwaway self-signed one
    # made now signs velorix.exe, the uninstaller and the installer, and the checks verify them.
    if [ -z "${VELORIX_SIGN_CERT:-}" ]; then
        signing=$VELORIX_BUILD_DIR/signing
        mkdir -p "$signing"
        openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Velorix CI (throwaway)/O=Velorix" \
            -addext extendedKeyUsage=codeSigning -keyout "$signing/key.pem" -out "$signing/cert.pem" >/dev/null 2>&1
        export VELORIX_SIGN_CERT=$signing/cert.pem VELORIX_SIGN_KEY=$signing/key.pem VELORIX_SIGN_CA=$signing/cert.pem
    fi
    "$root/scripts/windows/package.sh"
    "$root/scripts/windows/test.sh"
    # The release's checks and checksums over what CI made (the package test's .deb, when it ran).
    mkdir -p "$root/dist"
    "$root/scripts/release.sh" --reuse
    echo "Windows stage: checked in $((SECONDS - start)) s"
fi
