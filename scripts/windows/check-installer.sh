#!/usr/bin/env bash
# Checks a Velorix installer under Wine, on a fresh private Wine prefix, as a user would meet it:
#   1. silent install (/S): the program folder and the Start-menu entry exist;
#   2. the installed files alone (no Wine PATH to the build's DLLs) load the app's QML: the sign-in
#      view test runs from the install folder with no "module ... is not installed" error;
#   3. the installed velorix.exe starts from its folder: with libmpv it shows the sign-in screen
#      against the demo service (docs screenshot when VELORIX_SCREENSHOT names a PNG), without it
#      prints its framed message and exits 1;
#   4. silent uninstall removes the program and leaves the favourites in the registry.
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

wineboot --init >/dev/null 2>&1
wineserver -w
start=$(date +%s%N)
wine "$setup" /S >/dev/null 2>&1
wineserver -w
app="$WINEPREFIX/drive_c/Program Files/Velorix"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velorix.lnk"
[ -f "$app/velorix.exe" ] || fail "no velorix.exe in $app"
[ -f "$menu" ] || fail "no Start-menu entry"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "installer check: silent install in $((ms / 1000)).$((ms % 1000 / 100)) s," \
     "$(du -sh "$app" | cut -f1) in C:\\Program Files\\Velorix, Start-menu entry present"

# 2. The QML the app loads, from the installed files only. The view test brings its own Qt6Test.dll.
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

# 3. The installed program, started from its folder.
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
    (cd "$app" && VELORIX_CATALOG_SERVER_URL=$origin VELORIX_SIGN_IN_SERVER_URL=$origin \
        VELORIX_LOGO_IMAGE_URL=$origin/logo.png QSG_RHI_BACKEND=opengl \
        timeout -k 5 150 xvfb-run -a -s "-screen 0 1280x800x24" bash -c "$(declare -f wait_for_sign_in)"'
        wine ./velorix.exe > "$1/app.log" 2>&1 & app=$!
        wait_for_sign_in "$1" "$2"; rc=$?; kill $app; wineserver -k; exit $rc' _ "$work" "$shot") \
        || fail "the installed app did not show the sign-in screen within 120 s (log: $work/app.log)"
    grep -h "is not installed\|qrc:.*error\|Cannot load" "$work/app.log" && fail "the installed app reported a load error"
    echo "installer check: the installed app showed the sign-in screen against the demo service; saved to $shot"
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

# 4. Uninstall keeps the favourites.
wine reg add 'HKCU\Software\Velorix\velorix' /v favoritos_v1 /d pelicula_1 /f >/dev/null 2>&1
wine "$app/uninstall.exe" /S >/dev/null 2>&1
wineserver -w
for _ in $(seq 50); do [ -d "$app" ] || break; sleep 0.2; done
[ ! -e "$app" ] || { find "$app" | head; fail "the uninstaller left files behind"; }
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
wine reg query 'HKCU\Software\Velorix\velorix' /v favoritos_v1 2>/dev/null | grep -q pelicula_1 \
    || fail "the uninstaller removed the favourites"
echo "installer check: silent uninstall removed the program and kept the favourites"
