# Some seventy executables (app, tests, benchmarks) link the same large static libraries; LLVM's
# linker does each in about a quarter of the time of the default one, which every build, cached or
# not, pays. Used when the compiler can call it; VELORIX_FAST_LINKER=OFF keeps the default.
option(VELORIX_FAST_LINKER "Link with lld when it is installed" ON)
if(VELORIX_FAST_LINKER)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld VELORIX_HAVE_LLD)
    if(VELORIX_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
