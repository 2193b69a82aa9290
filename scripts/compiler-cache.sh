# Sourced by the build scripts. A compiler cache kept on this machine across build folders and
# checkouts, so a clean checkout (CI) compiles only what changed since the last build of any of
# them. Paths under the checkout are hashed relative to it; the precompiled headers and the
# headers moc and the QML tools generate just before their compile are accepted as they are.
# VELORIX_CCACHE=0 builds without it.
# Sets cache_args to the CMake options that put ccache in front of the compilers (or take it away) and exports its settings for the build that follows.
velorix_compiler_cache() {
    local root=$1
    # Empty launchers: a build folder configured with the cache before drops it.
    cache_args=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
    [ "${VELORIX_CCACHE:-1}" = 1 ] && command -v ccache >/dev/null || return 0
    export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velorix-ccache}
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    # Qt Test puts each test folder's absolute path on the command line; the tests undefine both
    # (nothing uses QFINDTESTDATA), so they must not make two checkouts' compiles look different.
    export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
    # rcc's output, the same in every checkout of a commit: it stamps each resource with this time
    # instead of the file's (a commit's files all get the commit's time). qmlcachegen's is put in one
    # order by cmake/stable_qmlcachegen.py.
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
    [ -n "$SOURCE_DATE_EPOCH" ] && export SOURCE_DATE_EPOCH
    cache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
