#!/usr/bin/env bash
# Puts the licence texts of everything the Windows installer bundles into one folder, with a
# README.txt saying what is bundled, in which version and under which licence.
#   scripts/windows/licenses.sh OUT_DIR QT_PREFIX
# The texts are the Debian copyright files of the source packages the dependency prefix was built
# from (build-deps.sh builds Debian 12's sources; the MinGW runtime and zlib are Debian's MinGW
# packages), and the full licences they refer to from /usr/share/common-licenses. Versions come
# from the prefix's MANIFEST.txt and from dpkg.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
manifest=$2/MANIFEST.txt
[ -f "$manifest" ] || { echo "no $manifest" >&2; exit 1; }
mkdir -p "$out"

# The version MANIFEST.txt gives a part ("qtbase 6.4.2 (...)", "libass 0.17.1, freetype 2.12.1"), or dpkg's.
manifest_version() { grep -oE "(^| )$1 [0-9][^ ,]*" "$manifest" | head -n 1 | awk '{print $2}'; }
dpkg_version() { dpkg-query -W -f='${Version}' "$1"; }

# file | what ships (where) | licence | where the text comes from | version
bundled=(
  "Qt-qtbase|Qt 6 base: Qt6Core, Qt6Gui, Qt6Network, Qt6OpenGL DLLs and plug-ins|LGPL-3.0-only (Qt's 3rd-party parts: see the file)|/usr/share/doc/libqt6core6/copyright|$(manifest_version qtbase)"
  "Qt-qtdeclarative|Qt 6 QML and Quick: Qt6Qml, Qt6Quick, Qt Quick Controls DLLs and QML modules|LGPL-3.0-only|/usr/share/doc/libqt6qml6/copyright|$(manifest_version qtdeclarative)"
  "libmpv|libmpv-2.dll (mpv, built as a library, LGPL build)|LGPL-2.1-or-later|/usr/share/doc/libmpv2/copyright|$(manifest_version libmpv)"
  "FFmpeg|FFmpeg, inside libmpv-2.dll (no GPL parts)|LGPL-2.1-or-later|/usr/share/doc/libavcodec59/copyright|$(manifest_version ffmpeg)"
  "libass|libass, inside libmpv-2.dll|ISC|/usr/share/doc/libass9/copyright|$(manifest_version libass)"
  "FreeType|FreeType, inside libmpv-2.dll|FreeType License (FTL)|/usr/share/doc/libfreetype6/copyright|$(manifest_version freetype)"
  "HarfBuzz|HarfBuzz, inside libmpv-2.dll|MIT|/usr/share/doc/libharfbuzz0b/copyright|$(manifest_version harfbuzz)"
  "FriBidi|FriBidi, inside libmpv-2.dll|LGPL-2.1-or-later|/usr/share/doc/libfribidi0/copyright|$(manifest_version fribidi)"
  "libcurl|libcurl.dll|curl (MIT/X style)|/usr/share/doc/libcurl4/copyright|$(manifest_version curl)"
  "zlib|zlib1.dll|Zlib|/usr/share/doc/libz-mingw-w64/copyright|$(dpkg_version libz-mingw-w64)"
  "MinGW-w64-runtime|libwinpthread-1.dll (MinGW-w64 runtime)|ZPL-2.1 and permissive licences (see the file)|/usr/share/doc/mingw-w64-common/copyright|$(dpkg_version mingw-w64-common)"
  "GCC-runtime|libstdc++-6.dll, libgcc_s_seh-1.dll (GCC)|GPL-3.0-or-later with the GCC Runtime Library Exception|/usr/share/doc/gcc-mingw-w64-base/copyright|$(dpkg_version gcc-mingw-w64-base)"
  "simdjson|simdjson, inside velorix.exe|Apache-2.0|/usr/share/doc/libsimdjson14/copyright|$(manifest_version simdjson)"
  "QCoro|QCoro, inside velorix.exe|MIT|/usr/share/doc/libqcoro6core0/copyright|$(manifest_version qcoro)"
  "MaterialIcons|Material Icons font, inside velorix.exe|Apache-2.0|$root/src/qml/fonts/LICENSE-MaterialIcons.txt|-"
)
# The full texts the copyright files refer to (Debian keeps them in one place, Windows has none).
common=(LGPL-2.1 LGPL-3 GPL-2 GPL-3 Apache-2.0)

{
    echo "Velorix for Windows: bundled software and its licences"
    echo
    echo "Qt and libmpv are separate DLLs beside velorix.exe: a compatible build of your own may"
    echo "replace them, as the LGPL allows. The sources they were built from are Debian 12's source"
    echo "packages of the versions below."
    echo
} > "$out/README.txt"
for row in "${bundled[@]}"; do
    IFS='|' read -r name what licence text version <<<"$row"
    [ -f "$text" ] || { echo "licence text missing: $text (install-deps.sh installs its package)" >&2; exit 1; }
    [ -n "$version" ] || { echo "no version of $name in $manifest" >&2; exit 1; }
    cp "$text" "$out/$name.txt"
    printf '%s (%s)\n    %s\n    Licence: %s\n' "$name.txt" "$version" "$what" "$licence" >> "$out/README.txt"
done
for l in "${common[@]}"; do cp "/usr/share/common-licenses/$l" "$out/$l.txt"; done
printf '\nFull licence texts: %s\n' "$(printf '%s.txt ' "${common[@]}")" >> "$out/README.txt"
