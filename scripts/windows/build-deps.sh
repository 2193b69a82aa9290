#!/usr/bin/env bash
# Cross-builds the Windows dependency prefix from Debian 12's own source packages and packs it:
#   scripts/windows/build-deps.sh PREFIX [STAGE...]
# PREFIX/qt6-mingw receives Qt 6.4.2 (qtbase, qtdeclarative), QCoro, libcurl (Schannel), simdjson and
# libmpv-2.dll (mpv 0.35.1 with FFmpeg 5.1, libass, FreeType, FriBidi and HarfBuzz linked in);
# PREFIX/velorix-win-deps-<versions>.tar.xz is the packed prefix, with qt6-mingw/MANIFEST.txt (versions,
# source sums, sizes). Sources and build folders go to PREFIX.work/ (or $VELORIX_WIN_DEPS_WORK).
# Stages, in order: fetch qtbase qtdeclarative qcoro curl simdjson freetype fribidi harfbuzz libass
# ffmpeg mpv mpvheaders pack. Each finished stage leaves a stamp, so a second run resumes after the
# last one that completed; naming stages runs those again. The whole run goes under nice: it takes
# about 100 CPU-minutes, mostly Qt; the libmpv stages take about 20 of them (FFmpeg ~6, HarfBuzz ~7).
#
# Debian's pool does not serve two of the sources on this network (qt6-declarative's orig tarball,
# qcoro): their unmodified upstream tarballs come from $VELORIX_WIN_SRC (default: ../shared/windows/src
# beside the checkout), checked against the SHA-256 sums there and below.
set -euo pipefail
if [ -z "${VELORIX_DEPS_NICED:-}" ]; then
    exec env VELORIX_DEPS_NICED=1 nice -n 19 "$0" "$@"
fi
[ $# -ge 1 ] || { sed -n '2,4p' "$0"; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
shift
qt=$prefix/qt6-mingw
work=${VELORIX_WIN_DEPS_WORK:-$prefix.work}
srcdir=${VELORIX_WIN_SRC:-$root/../shared/windows/src}
patches=$root/scripts/windows/patches
toolchain=$root/scripts/windows/toolchain-mingw64.cmake
jobs=${VELORIX_DEPS_JOBS:-$(nproc)}
mkdir -p "$work/stamps" "$work/src" "$work/build" "$qt"

QT_VERSION=6.4.2
CURL_VERSION=7.88.1
SIMDJSON_VERSION=3.0.1
QCORO_VERSION=0.8.0
MPV_VERSION=0.35.1
FFMPEG_VERSION=5.1
LIBASS_VERSION=0.17.1
FREETYPE_VERSION=2.12.1
FRIBIDI_VERSION=1.0.8
HARFBUZZ_VERSION=6.0.0
declare -A UPSTREAM_SHA256=(
    [qtdeclarative-everywhere-src-6.4.2.tar.xz]=57a86cc8dc7c07d39475bba571749fe6ff547619fba2aab049a2ba0c290ec56d
    [qcoro-0.8.0.tar.gz]=b4179bd66636b911122edf8c1a656f36bd454de102266ce2ac7dcec22fd1ecf5
)

# Host tools come from Debian's own Qt 6.4.2 (moc, rcc, qsb, qmlcachegen, ...).
HOST_QT=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
CROSS=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
       -DCMAKE_INSTALL_PREFIX="$qt" -DCMAKE_PREFIX_PATH="$qt")

log() { echo "build-deps: $*"; }
done_stage() { [ -f "$work/stamps/$1" ]; }
stamp() { date -u +%FT%TZ > "$work/stamps/$1"; log "$1 done"; }

# One source folder per package, unpacked by the fetch stage.
src_of() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1" | head -n 1; }

stage_fetch() {
    # A private deb-src list naming the same archive and signing key as the system's own sources;
    # the system's apt configuration is not touched.
    local apt=$work/apt list uri key
    mkdir -p "$apt/lists/partial" "$apt/archives/partial"
    uri=$(awk '/^URIs:/{u=$2} /^Suites:/{s=$0} /^Signed-By:/{k=$2} /^$/{if (s ~ / bookworm( |$)/ && u) {print u; exit}; u=""; s=""}
               END{if (s ~ / bookworm( |$)/ && u) print u}' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
    key=$(awk '/^Signed-By:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null)
    [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
    [ -n "$uri" ] || { log "no bookworm archive in the system's apt sources"; exit 1; }
    key=${key:-/usr/share/keyrings/debian-archive-keyring.gpg}
    echo "deb-src [signed-by=$key] $uri bookworm main" > "$apt/sources.list"
    local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                -o Dir::State::Lists="$apt/lists" -o Dir::Cache::Archives="$apt/archives"
                -o APT::Sandbox::User=root -o Debug::NoLocking=1)
    apt-get "${opts[@]}" update
    (
        cd "$work/src"
        # apt checks every file against the signed Release file, then dpkg-source unpacks it
        # with Debian's patches applied.
        for pkg in qt6-base curl simdjson freetype fribidi harfbuzz libass ffmpeg mpv; do
            ls -d "$work"/src/"$pkg"-[0-9]*/ >/dev/null 2>&1 || apt-get "${opts[@]}" source "$pkg"
        done
    )
    # The two the pool does not serve here.
    local f
    for f in "${!UPSTREAM_SHA256[@]}"; do
        [ -f "$srcdir/$f" ] || { log "missing $srcdir/$f (set VELORIX_WIN_SRC)"; exit 1; }
        echo "${UPSTREAM_SHA256[$f]}  $srcdir/$f" | sha256sum -c --quiet - || { log "$f: wrong SHA-256"; exit 1; }
        if [ -f "$srcdir/SHA256SUMS" ]; then
            (cd "$srcdir" && grep " $f\$" SHA256SUMS | sha256sum -c --quiet -) || { log "$f: SHA256SUMS disagrees"; exit 1; }
        fi
    done
    [ -d "$work/src/qtdeclarative-$QT_VERSION" ] || tar -xJf "$srcdir/qtdeclarative-everywhere-src-$QT_VERSION.tar.xz" -C "$work/src"
    [ -d "$work/src/qcoro-$QCORO_VERSION" ] || tar -xzf "$srcdir/qcoro-$QCORO_VERSION.tar.gz" -C "$work/src"
    # Versions as Debian's changelog names them.
    local s
    for s in "qt6-base-$QT_VERSION*" "curl-$CURL_VERSION" "simdjson-$SIMDJSON_VERSION" "freetype-$FREETYPE_VERSION*" \
             "fribidi-$FRIBIDI_VERSION" "harfbuzz-$HARFBUZZ_VERSION*" "libass-$LIBASS_VERSION" "ffmpeg-$FFMPEG_VERSION*" \
             "mpv-$MPV_VERSION"; do
        [ -n "$(src_of "$s")" ] || { log "fetched sources lack $s"; ls "$work/src"; exit 1; }
    done
    sha256sum "$work"/src/*.dsc "$srcdir"/qtdeclarative-*.tar.xz "$srcdir"/qcoro-*.tar.gz > "$work/sources.sha256"
}

apply_patches() { # SOURCE-FOLDER NAME-PREFIX: each patches/NAME-PREFIX-*.patch once
    local dir=$1 p
    for p in "$patches/$2"-*.patch; do
        [ -f "$p" ] || continue
        [ -f "$dir/.applied-$(basename "$p")" ] && continue
        patch -d "$dir" -p1 --forward < "$p"
        touch "$dir/.applied-$(basename "$p")"
    done
}

stage_qtbase() {
    local src build=$work/build/qtbase
    src=$(src_of "qt6-base-$QT_VERSION*")
    # Debian's repacked tarball drops src/3rdparty/wintab (the tablet API headers); libwine-dev
    # ships LGPL copies of them, which want three macros of Wine's own headers: patches/wintab-shim.h
    # defines those and includes Wine's wintab.h.
    mkdir -p "$src/src/3rdparty/wintab"
    cp /usr/include/wine/wine/windows/wintab.h "$src/src/3rdparty/wintab/wine-wintab.h"
    cp /usr/include/wine/wine/windows/pktdef.h "$src/src/3rdparty/wintab/"
    cp "$patches/wintab-shim.h" "$src/src/3rdparty/wintab/wintab.h"
    apply_patches "$src" qtbase
    mkdir -p "$build"
    (
        cd "$build"
        # Nothing here needs Widgets, D-Bus, SQL, printing or ICU. Desktop OpenGL: the video is drawn
        # with OpenGL. Schannel: TLS from Windows itself, nothing to ship. Bundled zlib/PCRE/PNG/JPEG/
        # HarfBuzz/FreeType/double-conversion: no MinGW packages of them to find. Direct2D stays at its
        # default: switching it off drops DirectWrite fonts in 6.4.2.
        "$src/configure" -prefix "$qt" -xplatform win32-g++ -release -shared \
            -opengl desktop -schannel -no-openssl -no-widgets -no-dbus -no-icu -no-zstd -no-pkg-config \
            -no-feature-sql -no-feature-printsupport \
            -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype -qt-doubleconversion \
            -nomake examples -nomake tests -qt-host-path /usr \
            -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        cmake --build . --parallel "$jobs"
        cmake --install .
    )
}

stage_qtdeclarative() {
    local src=$work/src/qtdeclarative-$QT_VERSION build=$work/build/qtdeclarative
    apply_patches "$src" qtdeclarative
    mkdir -p "$build"
    (
        cd "$build"
        # Only what the app runs: no QML debugging, profiling, preview or developer tools (qmllint's
        # plug-in needs those, see the patch), no XmlListModel, particles or designer support.
        # Shaders are baked by the host's qsb (qt6-shader-baker): no cross qtshadertools.
        "$qt/bin/qt-configure-module" "$src" -- "${HOST_QT[@]}" \
            -DFEATURE_qml_debug=OFF -DFEATURE_qml_profiler=OFF -DFEATURE_qml_preview=OFF \
            -DFEATURE_qml_devtools=OFF -DFEATURE_qml_xmllistmodel=OFF -DFEATURE_quick_particles=OFF \
            -DFEATURE_quick_designer=OFF
        cmake --build . --parallel "$jobs"
        cmake --install .
    )
}

stage_qcoro() {
    local src=$work/src/qcoro-$QCORO_VERSION build=$work/build/qcoro
    apply_patches "$src" qcoro
    # Static Core + Network: the two modules the app uses, linked into velorix.exe.
    cmake -S "$src" -B "$build" "${CROSS[@]}" "${HOST_QT[@]}" -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QML=OFF \
        -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTTEST=OFF
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
}

stage_curl() {
    local src build=$work/build/curl
    src=$(src_of "curl-$CURL_VERSION")
    apply_patches "$src" curl
    # HTTP(S) only, TLS through Schannel (Windows' certificate store, nothing to ship), zlib for
    # compressed answers; a DLL like the system libcurl the Linux build uses.
    cmake -S "$src" -B "$build" "${CROSS[@]}" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
        -DHTTP_ONLY=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON \
        -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF \
        -DCURL_DISABLE_LDAP=ON -DENABLE_MANUAL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
    # The MinGW zlib DLL curl imports, beside it.
    cp /usr/x86_64-w64-mingw32/lib/zlib1.dll "$qt/bin/"
}

stage_simdjson() {
    local src build=$work/build/simdjson
    src=$(src_of "simdjson-$SIMDJSON_VERSION")
    apply_patches "$src" simdjson
    cmake -S "$src" -B "$build" "${CROSS[@]}" -DBUILD_SHARED_LIBS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF \
        -DSIMDJSON_ENABLE_THREADS=ON
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
}

# libmpv-2.dll: mpv with FFmpeg, libass and libass's FreeType, FriBidi and HarfBuzz linked in
# statically, so the one DLL imports only Windows' own. Those static libraries, their headers and
# .pc files go to $qt (lib/, include/, lib/pkgconfig/).

# pkg-config finds only the prefix's packages and MinGW's zlib, never the host's.
cross_pkg_config() {
    export PKG_CONFIG_LIBDIR=$qt/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig PKG_CONFIG_PATH=
}

# Meson's cross file, written here so it names this prefix's pkg-config folders.
meson_cross() {
    local f=$work/meson-mingw64.ini
    cat > "$f" <<EOF
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
cpp = 'x86_64-w64-mingw32-g++-posix'
ar = 'x86_64-w64-mingw32-ar'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = ['$qt/lib/pkgconfig', '/usr/x86_64-w64-mingw32/lib/pkgconfig']

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
    echo "$f"
}

meson_static() { # SOURCE BUILD [OPTION...]: a static, release library into $qt
    local src=$1 build=$2
    shift 2
    rm -rf "$build"
    meson setup "$build" "$src" --cross-file "$(meson_cross)" --prefix "$qt" --libdir lib \
        --buildtype release -Ddefault_library=static -Dwrap_mode=nodownload "$@"
    ninja -C "$build" -j "$jobs"
    meson install -C "$build" --quiet
}

configure_make() { # BUILD CONFIGURE [OPTION...]: a configure script run in a fresh BUILD, then make install
    local build=$1
    shift
    cross_pkg_config
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && "$@" && make -j "$jobs" && make install)
}

stage_freetype() {
    local src
    src=$(src_of "freetype-$FREETYPE_VERSION*")
    apply_patches "$src" freetype
    # libass hands it only TrueType/OpenType fonts: no compressed (zlib, bzip2, brotli) fonts, no PNG
    # colour glyphs, no HarfBuzz auto-hinting (HarfBuzz would need FreeType in turn).
    meson_static "$src" "$work/build/freetype" -Dzlib=none -Dbzip2=disabled -Dbrotli=disabled -Dpng=disabled \
        -Dharfbuzz=disabled -Dtests=disabled
}

stage_fribidi() {
    local src
    src=$(src_of "fribidi-$FRIBIDI_VERSION")
    apply_patches "$src" fribidi
    # 1.0.8 always builds its two small programs and tests too; they are not installed.
    meson_static "$src" "$work/build/fribidi" -Ddocs=false
}

stage_harfbuzz() {
    local src
    src=$(src_of "harfbuzz-$HARFBUZZ_VERSION*")
    apply_patches "$src" harfbuzz
    # The shaper alone: libass brings its own font functions over FreeType, so no hb-ft; no GLib,
    # ICU or Cairo (its command-line tools need GLib, so they are left out too).
    meson_static "$src" "$work/build/harfbuzz" -Dfreetype=disabled -Dglib=disabled -Dgobject=disabled \
        -Dcairo=disabled -Dchafa=disabled -Dicu=disabled -Dgraphite2=disabled -Dtests=disabled \
        -Dintrospection=disabled -Ddocs=disabled -Dbenchmark=disabled
}

stage_libass() {
    local src
    src=$(src_of "libass-$LIBASS_VERSION")
    apply_patches "$src" libass
    # Fonts come from DirectWrite (Windows' own font list), not Fontconfig. nasm assembles its
    # x86-64 blur and blend routines.
    configure_make "$work/build/libass" "$src/configure" --host=x86_64-w64-mingw32 --prefix="$qt" \
        CC=x86_64-w64-mingw32-gcc-posix --enable-static --disable-shared --disable-fontconfig \
        --enable-directwrite --enable-asm --disable-libunibreak --disable-test --disable-compare \
        --disable-profile --disable-fuzz
}

stage_ffmpeg() {
    local src
    src=$(src_of "ffmpeg-$FFMPEG_VERSION*")
    apply_patches "$src" ffmpeg
    # Only what the service's streams use: HLS over HTTP(S) (TLS through Schannel, crypto for
    # AES-128 segments) carrying MPEG-TS or fragmented MP4, plain MP4, H.264 video, AAC audio,
    # and the subtitle formats such streams carry (MP4's mov_text, WebVTT, SubRip, ASS).
    # libavfilter only because mpv requires it: its buffer sources and sinks are always built.
    # No devices, encoders, muxers or programs. Autodetection off, so nothing the build machine
    # happens to have (DXVA, Media Foundation, SDL, iconv) slips in; Windows' own threads, zlib
    # for compressed MP4 headers and HTTP answers.
    configure_make "$work/build/ffmpeg" "$src/configure" --prefix="$qt" --target-os=mingw32 --arch=x86_64 \
        --cross-prefix=x86_64-w64-mingw32- --cc=x86_64-w64-mingw32-gcc-posix \
        --cxx=x86_64-w64-mingw32-g++-posix --pkg-config=pkg-config --pkg-config-flags=--static \
        --enable-static --disable-shared --disable-programs --disable-doc --disable-debug \
        --disable-avdevice --disable-postproc --disable-autodetect --disable-everything \
        --enable-w32threads --enable-zlib --enable-schannel --enable-network \
        --enable-protocol=http,https,tcp,tls,crypto \
        --enable-demuxer=hls,mpegts,mov,aac,webvtt,srt,ass \
        --enable-parser=h264,aac \
        --enable-decoder=h264,aac,movtext,webvtt,subrip,ass,ssa
}

stage_mpv() {
    local src build=$work/build/mpv
    src=$(src_of "mpv-$MPV_VERSION")
    apply_patches "$src" mpv
    rm -rf "$build"
    # The library alone, with the OpenGL render API over WGL and WASAPI sound; every other optional
    # feature off (auto_features), so none is picked up by chance. No Lua or JavaScript scripts.
    # LGPL (gpl=false): what that drops (discs, DVB, X11, Direct3D 9 output) is not used here.
    # Its own Windows threads, so no winpthread DLL; zlib for Matroska's compressed tracks.
    # prefer_static: FFmpeg's and libass's dependencies come from their .pc files' private lists;
    # -static links the MinGW runtime in too (libgcc's thread-local storage, winpthread's
    # clock_gettime and nanosleep), so the DLL imports none of its DLLs.
    meson setup "$build" "$src" --cross-file "$(meson_cross)" --prefix "$qt" --libdir lib \
        --buildtype release -Dprefer_static=true -Dauto_features=disabled -Dc_link_args=-static \
        -Dlibmpv=true -Dcplayer=false -Dgpl=false -Dtests=false -Dbuild-date=false \
        -Dgl=enabled -Dgl-win32=enabled -Dwasapi=enabled -Dwin32-internal-pthreads=enabled \
        -Dzlib=enabled -Dstdatomic=enabled -Dvector=enabled -Dlua=disabled -Djavascript=disabled
    ninja -C "$build" -j "$jobs"
    cp "$build/libmpv-2.dll" "$qt/bin/"
    x86_64-w64-mingw32-strip "$qt/bin/libmpv-2.dll"
}

stage_mpvheaders() {
    # libmpv is loaded at run time; only its client API headers are needed to build the app.
    # Those of the mpv source libmpv-2.dll was built from.
    local src
    src=$(src_of "mpv-$MPV_VERSION")
    mkdir -p "$qt/include/mpv"
    cp "$src"/libmpv/*.h "$qt/include/mpv/"
}

stage_pack() {
    local name=velorix-win-deps-qt$QT_VERSION-mingw64
    {
        echo "Velorix Windows dependency prefix (x86_64-w64-mingw32), made by scripts/windows/build-deps.sh"
        echo "built: $(date -u +%FT%TZ) with $(x86_64-w64-mingw32-g++-posix --version | head -n 1)"
        echo "qtbase $QT_VERSION (Debian qt6-base $(basename "$(src_of "qt6-base-$QT_VERSION*")"))"
        echo "qtdeclarative $QT_VERSION (upstream tarball)"
        echo "qcoro $QCORO_VERSION (upstream tarball, static, Core + Network)"
        echo "curl $CURL_VERSION (Debian $(basename "$(src_of "curl-$CURL_VERSION")"), Schannel, HTTP only, DLL)"
        echo "simdjson $SIMDJSON_VERSION (Debian, static)"
        echo "libmpv $MPV_VERSION (Debian $(basename "$(src_of "mpv-$MPV_VERSION")"), libmpv-2.dll, LGPL, OpenGL render API)," \
             "with, linked in statically:"
        echo "  ffmpeg $(basename "$(src_of "ffmpeg-$FFMPEG_VERSION*")" | sed 's/^ffmpeg-//') (Debian; HLS, MPEG-TS, MP4, H.264, AAC, subtitles; Schannel)"
        echo "  libass $LIBASS_VERSION, freetype $FREETYPE_VERSION, fribidi $FRIBIDI_VERSION, harfbuzz $HARFBUZZ_VERSION (Debian)"
        echo
        echo "sources (SHA-256):"
        sed "s|$work/src/||; s|$srcdir/||" "$work/sources.sha256"
        echo
        echo "sizes:"
        du -sh "$qt"/bin "$qt"/lib "$qt"/include "$qt"/plugins "$qt"/qml 2>/dev/null | sed "s|$qt/||"
    } > "$qt/MANIFEST.txt"
    tar -C "$prefix" -cJf "$prefix/$name.tar.xz.part" qt6-mingw
    mv "$prefix/$name.tar.xz.part" "$prefix/$name.tar.xz"
    log "packed $prefix/$name.tar.xz ($(du -h "$prefix/$name.tar.xz" | cut -f1); unpacked $(du -sh "$qt" | cut -f1))"
}

stages=(fetch qtbase qtdeclarative qcoro curl simdjson freetype fribidi harfbuzz libass ffmpeg mpv mpvheaders pack)
if [ $# -gt 0 ]; then
    for s in "$@"; do
        start=$SECONDS
        "stage_$s"
        stamp "$s"
        log "$s took $((SECONDS - start)) s"
    done
else
    for s in "${stages[@]}"; do
        done_stage "$s" && { log "$s already done"; continue; }
        start=$SECONDS
        "stage_$s"
        stamp "$s"
        log "$s took $((SECONDS - start)) s"
    done
fi
