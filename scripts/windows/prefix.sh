# Sourced by the Windows scripts: finds the dependency prefix (see build.sh) and prints the path of
# its qt6-mingw folder, unpacking a packed prefix first.
# The packed prefix in ../shared/windows/ beside the checkout, the newest if several; nothing if none.
velorix_win_packed_prefix() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    ls "$root"/../shared/windows/velorix-win-deps-*.tar.xz 2>/dev/null | tail -n 1
}

velorix_win_prefix() {
    local deps cache name
    deps=${VELORIX_WIN_DEPS:-}
    if [ -z "$deps" ]; then
        # A prefix being built there has no manifest until its last stage.
        if [ -f /opt/velorix-win-deps/qt6-mingw/MANIFEST.txt ]; then
            deps=/opt/velorix-win-deps
        else
            deps=$(velorix_win_packed_prefix)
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

# Wine lists the host's fonts through fontconfig's font folders. A colour emoji font made of bitmaps
# (Noto Color Emoji) has no outline metrics in Wine's GDI, and Qt 6.4's Windows font engine reads
# them without checking that they came: an access violation whenever a text's fallback reaches that
# font. Windows has no such font. This shows Wine every host font but the colour ones: links to them
# in DIR, named by a fontconfig file that FONTCONFIG_FILE points at.
velorix_wine_fonts() {
    local dir=$1 file n=0
    rm -rf "$dir" && mkdir -p "$dir/fonts" "$dir/cache"
    while IFS=$'\t' read -r file color; do
        [ "$color" = False ] || continue
        n=$((n + 1))
        ln -s "$file" "$dir/fonts/$n-$(basename "$file")"
    done < <(fc-list --format '%{file}\t%{color}\n' | sort -u)
    cat > "$dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$dir/fonts</dir>
  <cachedir>$dir/cache</cachedir>
</fontconfig>
CONF
    export FONTCONFIG_FILE=$dir/fonts.conf
}
