# Sourced by the Windows scripts: finds the dependency prefix (see build.sh) and prints the path of
# its qt6-mingw folder, unpacking a packed prefix first.
velorix_win_prefix() {
    local root deps cache name
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    deps=${VELORIX_WIN_DEPS:-}
    if [ -z "$deps" ]; then
        if [ -d /opt/velorix-win-deps/qt6-mingw ]; then
            deps=/opt/velorix-win-deps
        else
            deps=$(ls "$root"/../shared/windows/velorix-win-deps-*.tar.xz 2>/dev/null | tail -n 1)
        fi
    fi
    [ -n "$deps" ] || { echo "no Windows dependency prefix: set VELORIX_WIN_DEPS (see scripts/windows/build-deps.sh)" >&2; return 1; }
    if [ -f "$deps" ]; then
        name=$(basename "$deps" .tar.xz)
        cache=${VELORIX_WIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velorix-win-deps}/$name
        # Unpacked once per packed file; the marker is written last, so an interrupted unpack restarts.
        if [ ! -f "$cache/.unpacked" ] || [ "$deps" -nt "$cache/.unpacked" ]; then
            rm -rf "$cache" && mkdir -p "$cache"
            tar -xJf "$deps" -C "$cache" >&2
            touch "$cache/.unpacked"
        fi
        deps=$cache
    fi
    [ -d "$deps/qt6-mingw" ] && deps=$deps/qt6-mingw
    [ -f "$deps/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "$deps holds no Qt for Windows" >&2; return 1; }
    echo "$deps"
}
