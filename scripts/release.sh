#!/usr/bin/env bash
# Makes a release of both platforms from one clean tree, into dist/:
#   velorix_<version>_<arch>.deb       (scripts/package.sh, in build-package/)
#   velorix-<version>-setup.exe        (scripts/windows/build.sh + package.sh, in build-release-win/)
#   SHA256SUMS                         of both
# with the CMake project's version everywhere: the .deb, its AppStream release entry, velorix.exe's
# version resource, the installer's. Arguments are CMake options for both builds (the deployment
# settings, see scripts/package.sh).
#   VELORIX_SIGN_CERT, VELORIX_SIGN_KEY (and VELORIX_SIGN_PASS, VELORIX_SIGN_TIMESTAMP): signs
#       velorix.exe, the uninstaller and the installer (scripts/windows/sign.sh), then checks the
#       signatures against VELORIX_SIGN_CA (default: the system's certificates).
#   scripts/release.sh --reuse   builds nothing: checks and collects the .deb and the installer the
#       CI run has just made (dist/ and build-win/, or $VELORIX_BUILD_DIR), either of which may be
#       missing; scripts/windows/ci.sh check ends with it, so CI runs this path without building twice.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$root/dist
reuse=0
[ "${1:-}" = --reuse ] && { reuse=1; shift; }
fail() { echo "release FAILED: $*" >&2; exit 1; }
version=$(sed -n 's/^project(Velorix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# Only committed sources go into a release (build folders and dist/ are ignored by git).
changes=$(git -C "$root" status --porcelain)
if [ -n "$changes" ]; then
    [ "$reuse" = 1 ] || fail "the tree has uncommitted changes:"$'\n'"$changes"
    echo "release: the tree has uncommitted changes; the files are checked, not released"
fi

win_build=$root/build-release-win
if [ "$reuse" = 0 ]; then
    rm -f "$dist"/velorix_"$version"_*.deb "$dist/velorix-$version-setup.exe" "$dist/SHA256SUMS"
    "$root/scripts/package.sh" "$@"
    # shellcheck disable=SC2031
    (
        export VELORIX_BUILD_DIR=$win_build
        export VELORIX_CMAKE_ARGS="${VELORIX_CMAKE_ARGS:-} -DVELORIX_BUILD_BENCH=OFF $*"
        "$root/scripts/windows/install-deps.sh" >/dev/null
        "$root/scripts/windows/build.sh" velorix test_login_view
        "$root/scripts/windows/package.sh"
    )
else
    win_build=${VELORIX_BUILD_DIR:-$root/build-win}
fi

# The .deb and its AppStream release entry.
artifacts=()
debs=("$dist"/velorix_"$version"_*.deb)
if [ -f "${debs[0]}" ]; then
    deb=${debs[0]}
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$(basename "$deb") has version $(dpkg-deb -f "$deb" Version)"
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/org.velorix.Velorix.metainfo.xml \
        | grep -q "<release version=\"$version\"" || fail "the AppStream description has no release $version"
    artifacts+=("$(basename "$deb")")
    echo "release: $(basename "$deb"): package version and AppStream release $version"
elif [ "$reuse" = 1 ]; then
    echo "release: no dist/velorix_${version}_*.deb (the package test did not run)"
else
    fail "no dist/velorix_${version}_*.deb (scripts/package.sh makes it)"
fi

# The Windows installer and the velorix.exe it packs.
setup=$win_build/installer/velorix-$version-setup.exe
if [ -f "$setup" ]; then
    exe=$win_build/installer/stage/velorix.exe
    "$root/scripts/windows/check-exe.sh" "$exe" "$version" >/dev/null || fail "velorix.exe (check-exe.sh)"
    got=$("$root/scripts/windows/pe_version.py" "$setup" ProductVersion) || fail "the installer has no version resource"
    [ "$got" = "$version" ] || fail "the installer's version is $got"
    signed="unsigned"
    if [ -n "${VELORIX_SIGN_CERT:-}" ]; then
        "$root/scripts/windows/sign.sh" --verify "$exe" "$setup"
        signed="signed ($(openssl x509 -noout -subject -in "$VELORIX_SIGN_CERT" | sed 's/^subject=//'))"
    fi
    cp "$setup" "$dist/"
    artifacts+=("$(basename "$setup")")
    echo "release: $(basename "$setup") and its velorix.exe: version $version, $signed"
elif [ "$reuse" = 1 ]; then
    echo "release: no Windows installer in $win_build (no Windows stage ran)"
else
    fail "no $setup"
fi

((${#artifacts[@]})) || fail "nothing to release"
(cd "$dist" && sha256sum "${artifacts[@]}" > SHA256SUMS && sha256sum --quiet -c SHA256SUMS)
echo "release: dist/SHA256SUMS:"
sed 's/^/  /' "$dist/SHA256SUMS"
