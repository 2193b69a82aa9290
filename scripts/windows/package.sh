#!/usr/bin/env bash
# Makes the 64-bit Windows installer velorix-<version>-setup.exe (NSIS) from the Windows build, then
# checks the packed velorix.exe (check-exe.sh) and the installer under Wine (check-installer.sh).
#   scripts/windows/package.sh            build-win/ (or $VELORIX_BUILD_DIR) -> build-win/installer/
#   VELORIX_PACKAGE_CHECK=0 skips the check under Wine.
#   VELORIX_SIGN_CERT, VELORIX_SIGN_KEY   sign velorix.exe, the uninstaller and the installer (sign.sh).
# No deployment tool runs in a cross build: the plug-ins and QML modules the app loads are listed
# below; the DLLs are followed from the executable's and the plug-ins' import tables.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build-win}
. "$root/scripts/windows/prefix.sh"
qt=$(velorix_win_prefix)
# The installer's names (version, maker, home page) come from the CMake project, through the build.
settings=$build/data/windows/installer.nsh
[ -f "$settings" ] || { echo "no $settings: run scripts/windows/build.sh"; exit 1; }
setting() { sed -n "s/^!define $1 \"\(.*\)\"/\1/p" "$settings"; }
version=$(setting VERSION)
out=$build/installer
stage=$out/stage
setup=$out/velorix-$version-setup.exe

# Qt plug-ins the app loads: the window system, picture formats other than PNG (built in), and the
# TLS backend Qt's network stack uses for pictures over https.
plugins=(
  platforms/qwindows.dll
  imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll
  tls/qschannelbackend.dll
)
# QML modules the views import, with what those import in turn (Material builds on Basic).
qml_modules=(
  QtQml QtQml/Models QtQml/WorkerScript
  QtQuick QtQuick/Window QtQuick/Layouts QtQuick/Templates
  QtQuick/Controls QtQuick/Controls/impl
  QtQuick/Controls/Basic QtQuick/Controls/Basic/impl
  QtQuick/Controls/Material QtQuick/Controls/Material/impl
)
# Where the DLLs the import tables name are looked for; a name found in none is Windows' own.
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
dll_dirs=("$qt/bin" "$gcc_dlls" /usr/x86_64-w64-mingw32/lib)

[ -f "$build/velorix.exe" ] || { echo "no $build/velorix.exe: run scripts/windows/build.sh"; exit 1; }
rm -rf "$out" && mkdir -p "$stage"

x86_64-w64-mingw32-strip -o "$stage/velorix.exe" "$build/velorix.exe"
# Signed before it is packed (scripts/windows/sign.sh; nothing without a certificate).
export VELORIX_SIGN_URL=$(setting HOMEPAGE)
"$root/scripts/windows/sign.sh" "$stage/velorix.exe"
for p in "${plugins[@]}"; do
    mkdir -p "$stage/plugins/$(dirname "$p")"
    cp "$qt/plugins/$p" "$stage/plugins/$p"
done
for m in "${qml_modules[@]}"; do
    mkdir -p "$stage/qml/$m"
    # The module's own files only (its sub-modules are listed apart); no design-time files.
    find "$qt/qml/$m" -maxdepth 1 -type f ! -name '*.qmltypes' ! -name '*designer*' \
        -exec cp {} "$stage/qml/$m/" \;
done
# libmpv is loaded at run time, not imported: shipped when the prefix has it.
[ -f "$qt/bin/libmpv-2.dll" ] && cp "$qt/bin/libmpv-2.dll" "$stage/"
# Qt looks for plug-ins and QML modules beside the executable.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nQmlImports = qml\n' > "$stage/qt.conf"

# Every DLL named by an import table of what is staged, followed until nothing new appears.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
declare -A seen=()
queue=("$stage/velorix.exe")
while IFS= read -r f; do queue+=("$f"); done < <(find "$stage" -name '*.dll')
while ((${#queue[@]})); do
    file=${queue[0]}; queue=("${queue[@]:1}")
    while IFS= read -r dll; do
        key=${dll,,}
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        for d in "${dll_dirs[@]}"; do
            found=$(find "$d" -maxdepth 1 -iname "$dll" -print -quit)
            if [ -n "$found" ]; then
                cp "$found" "$stage/"
                queue+=("$stage/$(basename "$found")")
                break
            fi
        done
    done < <(imports "$file")
done

# What is bundled, under which licence, with the texts (licenses\README.txt lists them).
"$root/scripts/windows/licenses.sh" "$stage/licenses" "$qt"
# The installer's licence page: the app's own terms, as the Unicode text NSIS reads (BOM, CRLF).
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$root/data/windows/license.txt"; } > "$out/license.txt"
# Add/Remove Programs shows the installed size; a kilobyte is its unit.
size_kb=$(du -sk --apparent-size "$stage" | cut -f1)

# The installer: every staged file, and an uninstaller that removes exactly those (the user's
# favourites stay in the registry, under HKCU\Software\Velorix).
(
    cd "$stage"
    find . -type d | sort | while read -r d; do
        rel=${d#./}; [ "$d" = . ] && rel=""
        win=${rel//\//\\}
        echo "SetOutPath \"\$INSTDIR${win:+\\$win}\""
        find "$d" -maxdepth 1 -type f | sort | while read -r f; do echo "File \"$stage/${f#./}\""; done
    done
) > "$out/files.nsh"
(
    cd "$stage"
    find . -type f | sort | while read -r f; do rel=${f#./}; echo "Delete \"\$INSTDIR\\${rel//\//\\}\""; done
    find . -mindepth 1 -type d | sort -r | while read -r d; do rel=${d#./}; echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""; done
) > "$out/unfiles.nsh"
sign=()
[ -n "${VELORIX_SIGN_CERT:-}" ] && sign=(-DSIGN="$root/scripts/windows/sign.sh")
makensis -V2 -INPUTCHARSET UTF8 -DSETTINGS="$settings" -DOUTFILE="$setup" -DFILES="$out/files.nsh" \
    -DUNFILES="$out/unfiles.nsh" -DICON="$build/data/windows/velorix.ico" -DLICENSE="$out/license.txt" \
    -DSIZE_KB="$size_kb" "${sign[@]}" "$root/scripts/windows/velorix.nsi"
"$root/scripts/windows/sign.sh" "$setup"
echo "installer: $setup ($(du -h "$setup" | cut -f1), $(find "$stage" -type f | wc -l) files)"

[ "${VELORIX_PACKAGE_CHECK:-1}" = 0 ] && exit 0
"$root/scripts/windows/check-exe.sh" "$stage/velorix.exe" "$version"
"$root/scripts/windows/check-installer.sh" "$setup"
