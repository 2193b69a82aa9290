#!/usr/bin/env bash
# Checks a Velorix installer under Wine, on a fresh private Wine prefix, as a user would meet it:
#   1. an older version is installed (a small installer made here from the same script: version
#      0.0.1, with files this version no longer ships) and a favourite is marked;
#   2. silent install (/S) over it, an upgrade: the older version's files are gone, there is one
#      Start-menu entry and one Add/Remove Programs entry, with this version's values (publisher,
#      icon, version, size, home page, folder, quiet uninstall), and the favourite stays; when the
#      build is signed (VELORIX_SIGN_CERT), the installer's and the installed programs' signatures
#      verify against VELORIX_SIGN_CA and a changed copy does not;
#   3. the installed files alone (no Wine PATH to the build's DLLs) load the app's QML: the sign-in
#      view test runs from the install folder with no "module ... is not installed" error;
#   4. the installed velorix.exe starts from its folder: with libmpv it shows the sign-in screen
#      against the demo service (docs screenshot when VELORIX_SCREENSHOT names a PNG), and while it
#      runs a silent install refuses with exit code 3 and changes nothing; without libmpv it prints
#      its framed message and exits 1;
#   5. silent uninstall removes the program and leaves the favourites in the registry.
#   scripts/windows/check-installer.sh SETUP.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build-win}
. "$root/scripts/windows/prefix.sh"
qt=$(velorix_win_prefix)
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$build/installer-check
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
export LC_ALL=C.UTF-8
velorix_wine_fonts "$work/fonts"
demo=""
cleanup() {
    [ -n "$demo" ] && kill "$demo" 2>/dev/null && wait "$demo" 2>/dev/null
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "installer check FAILED: $*"; exit 1; }

settings=$build/data/windows/installer.nsh
setting() { sed -n "s/^!define $1 \"\(.*\)\"/\1/p" "$settings"; }
version=$(setting VERSION)
app="$WINEPREFIX/drive_c/Program Files/Velorix"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velorix.lnk"
arp='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
favourite() { wine reg query 'HKCU\Software\Velorix\velorix' /v favoritos_v1 2>/dev/null | grep -q pelicula_1; }

# 1. An older version: the same installer script, a stand-in program, and files (the icon an older
# version shipped beside the program, a QML module since dropped) that this version does not ship.
old=$work/old
mkdir -p "$old/files/qml/Obsoleto"
echo "stand-in" > "$old/files/velorix.exe"
cp "$build/data/windows/velorix.ico" "$old/files/velorix.ico"
echo "module Obsoleto" > "$old/files/qml/Obsoleto/qmldir"
sed 's/^!define VERSION .*/!define VERSION "0.0.1"/; s/^!define FILE_VERSION .*/!define FILE_VERSION "0.0.1.0"/' \
    "$settings" > "$old/installer.nsh"
printf '%s\n' 'SetOutPath "$INSTDIR"' "File \"$old/files/velorix.exe\"" "File \"$old/files/velorix.ico\"" \
    'SetOutPath "$INSTDIR\qml\Obsoleto"' "File \"$old/files/qml/Obsoleto/qmldir\"" > "$old/files.nsh"
printf '%s\n' 'Delete "$INSTDIR\velorix.exe"' 'Delete "$INSTDIR\velorix.ico"' 'Delete "$INSTDIR\qml\Obsoleto\qmldir"' \
    'RMDir "$INSTDIR\qml\Obsoleto"' 'RMDir "$INSTDIR\qml"' > "$old/unfiles.nsh"
makensis -V1 -INPUTCHARSET UTF8 -DSETTINGS="$old/installer.nsh" -DOUTFILE="$old/setup.exe" -DFILES="$old/files.nsh" \
    -DUNFILES="$old/unfiles.nsh" -DICON="$build/data/windows/velorix.ico" -DLICENSE="$build/installer/license.txt" \
    -DSIZE_KB=1 "$root/scripts/windows/velorix.nsi" >/dev/null
wineboot --init >/dev/null 2>&1
wineserver -w
wine "$old/setup.exe" /S >/dev/null 2>&1 || fail "the older version's installer failed"
wineserver -w
[ -f "$app/velorix.ico" ] || fail "the older version did not install"
wine reg add 'HKCU\Software\Velorix\velorix' /v favoritos_v1 /d pelicula_1 /f >/dev/null 2>&1

# 2. This version over it.
start=$(date +%s%N)
wine "$setup" /S >/dev/null 2>&1 || fail "the silent install over the older version exited $?"
wineserver -w
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ -f "$app/velorix.exe" ] || fail "no velorix.exe in $app"
[ -f "$menu" ] || fail "no Start-menu entry"
for gone in velorix.ico qml/Obsoleto; do
    [ ! -e "$app/$gone" ] || fail "the upgrade left the older version's $gone behind"
done
entries=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname '*velorix*.lnk' | wc -l)
[ "$entries" = 1 ] || fail "$entries Start-menu entries, not one"
entries=$(wine reg query "$arp" /s 2>/dev/null | tr -d '\r' | grep -cE '^\s+DisplayName\s+REG_SZ\s+Velorix$' || true)
[ "$entries" = 1 ] || fail "$entries Add/Remove Programs entries named Velorix, not one"
favourite || fail "the upgrade lost the favourites"
echo "installer check: silent install over version 0.0.1 in $((ms / 1000)).$((ms % 1000 / 100)) s," \
     "$(du -sh "$app" | cut -f1) in C:\\Program Files\\Velorix; the older version's files gone, one Start-menu entry," \
     "one Add/Remove Programs entry, favourites kept"

# Its Add/Remove Programs values, as Windows' own reg tool reads them.
declare -A value=()
while IFS=$'\t' read -r name data; do value[$name]=$data; done < <(wine reg query "$arp\\Velorix" 2>/dev/null \
    | tr -d '\r' | sed -n 's/^ \{4\}\([A-Za-z]*\) \{4\}REG_[A-Z_]* \{4\}\(.*\)$/\1\t\2/p')
folder='C:\Program Files\Velorix'
expect() {
    [ "${value[$1]:-}" = "$2" ] || fail "Add/Remove Programs $1 is \"${value[$1]:-}\", not \"$2\""
}
expect DisplayName Velorix
expect DisplayVersion "$version"
expect Publisher "$(setting PUBLISHER)"
expect DisplayIcon "$folder\velorix.exe"
expect URLInfoAbout "$(setting HOMEPAGE)"
expect InstallLocation "$folder"
expect UninstallString "\"$folder\uninstall.exe\""
expect QuietUninstallString "\"$folder\uninstall.exe\" /S"
size_kb=$((${value[EstimatedSize]:-0}))
installed_kb=$(du -sk --apparent-size "$app" | cut -f1)
# The stated size leaves out only the uninstaller, which the installer writes.
(( size_kb > installed_kb * 9 / 10 && size_kb <= installed_kb )) \
    || fail "Add/Remove Programs EstimatedSize is $size_kb KB; $installed_kb KB are installed"
echo "installer check: Add/Remove Programs: Publisher ${value[Publisher]}, DisplayVersion $version," \
     "DisplayIcon, EstimatedSize $size_kb KB, URLInfoAbout ${value[URLInfoAbout]}, InstallLocation, QuietUninstallString"

if [ -n "${VELORIX_SIGN_CERT:-}" ]; then
    "$root/scripts/windows/sign.sh" --verify "$setup" "$app/velorix.exe" "$app/uninstall.exe"
    cp "$app/velorix.exe" "$work/changed.exe"
    # One byte of the program's code changed (its first section starts at 4 KB).
    python3 -c 'import sys; f = open(sys.argv[1], "r+b"); f.seek(4096); b = f.read(1); f.seek(4096); f.write(bytes([b[0] ^ 0xFF]))' \
        "$work/changed.exe"
    ! "$root/scripts/windows/sign.sh" --verify "$work/changed.exe" >/dev/null \
        || fail "a changed copy of velorix.exe still passes the signature check"
    echo "installer check: the installer, velorix.exe and uninstall.exe are signed and verify; a changed copy does not"
fi

# 3. The QML the app loads, from the installed files only. The view test brings its own Qt6Test.dll.
# (Qt's project set-up puts a Windows build's programs in the top of the build folder.)
probe=$build/test_login_view.exe
[ -f "$probe" ] || probe=$build/tests/screens/test_login_view.exe
if [ -f "$probe" ]; then
    cp "$probe" "$qt/bin/Qt6Test.dll" "$app/"
    # A window on a virtual display, drawn as the Wine window tests draw (scripts/windows/run_tests.py);
    # Wine's desktop starts again on that display.
    wineserver -k 2>/dev/null || true
    (cd "$app" && QSG_RHI_BACKEND=opengl QSG_RENDER_LOOP=basic timeout -k 5 240 \
        xvfb-run -a -s "-screen 0 1280x800x24" wine ./test_login_view.exe -o "$work/qml.txt,txt" \
        > "$work/qml.log" 2>&1) || true
    wineserver -k 2>/dev/null || true
    rm -f "$app/test_login_view.exe" "$app/Qt6Test.dll"
    if grep -h "is not installed\|module .* not found\|Cannot load library\|Failed to load" "$work/qml.log" "$work/qml.txt" 2>/dev/null; then
        fail "the installed files lack a QML module or plug-in the app loads (list in scripts/windows/package.sh)"
    fi
    grep -q "^Totals: .* 0 failed" "$work/qml.txt" 2>/dev/null \
        || { cat "$work/qml.txt" "$work/qml.log" 2>/dev/null | tail -20; fail "the sign-in view did not load from the install folder"; }
    echo "installer check: the sign-in view loads from the installed files alone ($(grep '^Totals' "$work/qml.txt"))"
else
    echo "installer check: no test_login_view.exe built; QML completeness not checked"
fi

# 4. The installed program, started from its folder.
# Waits until the sign-in screen has asked the demo service for its logo and the display then shows
# the same picture in two captures a moment apart (the logo drawn), and saves it.
wait_for_sign_in() {
    local work=$1 shot=$2 last="" now
    for _ in $(seq 480); do
        sleep 0.25
        grep -q 'GET /logo.png' "$work/demo.log" || continue
        now=$(import -window root rgb:- | md5sum)
        [ "$now" = "$last" ] && { import -window root "$shot"; return 0; }
        last=$now
    done
    return 1
}
if [ -f "$app/libmpv-2.dll" ]; then
    "$root/demo/make-media.sh" "$build/demo-data" >/dev/null
    python3 "$root/demo/server.py" --port 0 --recordings-port 0 --data "$build/demo-data" --verbose \
        > "$work/demo.log" 2>&1 &
    demo=$!
    for _ in $(seq 100); do grep -q READY "$work/demo.log" && break; sleep 0.1; done
    origin=$(sed -n 's/^READY //p' "$work/demo.log" | head -n 1)
    [ -n "$origin" ] || fail "the demo service did not start"
    shot=${VELORIX_SCREENSHOT:-$work/sign-in.png}
    # While it runs, a silent install is refused (exit code 3) and leaves the program as it was.
    before=$(md5sum < "$app/velorix.exe")
    (cd "$app" && VELORIX_CATALOG_SERVER_URL=$origin VELORIX_SIGN_IN_SERVER_URL=$origin \
        VELORIX_LOGO_IMAGE_URL=$origin/logo.png QSG_RHI_BACKEND=opengl \
        timeout -k 5 210 xvfb-run -a -s "-screen 0 1280x800x24" bash -c "$(declare -f wait_for_sign_in)"'
        wine ./velorix.exe > "$1/app.log" 2>&1 & app=$!
        wait_for_sign_in "$1" "$2"; rc=$?
        if [ $rc = 0 ]; then wine "$3" /S > /dev/null 2>&1; echo $? > "$1/refused.rc"; fi
        kill $app; wineserver -k; exit $rc' _ "$work" "$shot" "$setup") \
        || fail "the installed app did not show the sign-in screen within 120 s (log: $work/app.log)"
    grep -h "is not installed\|qrc:.*error\|Cannot load" "$work/app.log" && fail "the installed app reported a load error"
    echo "installer check: the installed app showed the sign-in screen against the demo service; saved to $shot"
    refused=$(cat "$work/refused.rc")
    [ "$refused" = 3 ] || fail "a silent install while Velorix runs exited $refused, not 3"
    [ "$(md5sum < "$app/velorix.exe")" = "$before" ] || fail "the refused install changed velorix.exe"
    echo "installer check: while velorix.exe ran, a silent install exited 3 and changed nothing"
else
    set +e
    (cd "$app" && wine ./velorix.exe > "$work/app.out" 2> "$work/app.err")
    rc=$?
    set -e
    tr -d '\r' < "$work/app.out" > "$work/app.txt"
    rule=$(printf -- '-%.0s' $(seq 80))
    [ "$rc" -eq 1 ] || fail "without libmpv velorix.exe exited $rc, not 1"
    [ "$(head -n 1 "$work/app.txt")" = "$rule" ] && [ "$(tail -n 1 "$work/app.txt")" = "$rule" ] \
        || { cat "$work/app.txt"; fail "no framed message"; }
    echo "installer check: without libmpv-2.dll the installed velorix.exe printed its framed message and exited 1"
fi

# 5. Uninstall keeps the favourites.
wine "$app/uninstall.exe" /S >/dev/null 2>&1
wineserver -w
for _ in $(seq 50); do [ -d "$app" ] || break; sleep 0.2; done
[ ! -e "$app" ] || { find "$app" | head; fail "the uninstaller left files behind"; }
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
favourite || fail "the uninstaller removed the favourites"
echo "installer check: silent uninstall removed the program and kept the favourites"
