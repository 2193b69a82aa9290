#!/usr/bin/env bash
# Installs every Debian 12 package the app, its tests, its demo service, its benchmarks and its
# Debian package (scripts/package.sh, scripts/test-package.sh) need.
# Safe to run again: apt skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-qpa-plugins
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qttest
  qml6-module-qt5compat-graphicaleffects
  libmpv-dev libsimdjson-dev qcoro-qt6-dev libcurl4-openssl-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  ffmpeg imagemagick xdotool mpv python3 openssl curl
  python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus
  fonts-roboto fonts-material-design-icons-iconfont fonts-noto-color-emoji
  librsvg2-bin dpkg-dev mmdebstrap debian-archive-keyring desktop-file-utils appstream x11-utils
  clang-format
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
