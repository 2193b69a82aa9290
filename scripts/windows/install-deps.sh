#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows cross build, its Wine test run and its installer need,
# on top of scripts/install-deps.sh (the host Qt 6.4.2 tools the cross build uses come from there).
# Safe to run again: apt skips what is already there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/install-deps.sh"
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  libz-mingw-w64-dev          # zlib for curl, FFmpeg and mpv in build-deps.sh
  meson nasm pkgconf          # libmpv's build: Meson projects, FFmpeg's and libass's x86 assembly, .pc files
  qt6-shadertools-dev qt6-shader-baker  # host qsb for qtdeclarative's shaders
  libwine-dev                 # wintab.h / pktdef.h, which Debian's qtbase tarball drops
  wine64 wine                 # on Debian 12 the command is `wine`
  nsis                        # makensis
  icoutils                    # icotool (velorix.ico), wrestool (reading the built .exe's resources)
  osslsigncode                # Authenticode signatures of velorix.exe and the installer
  xz-utils dpkg-dev           # the packed prefix; `apt-get source` unpacks with dpkg-source
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
