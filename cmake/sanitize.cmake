# -DVELORIX_SANITIZE=ON builds the app, the tests and the benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer. scripts/test.sh --sanitize uses it (build dir build-asan) and runs
# the suite with the options and leak suppressions below.
option(VELORIX_SANITIZE "Build everything with AddressSanitizer + UndefinedBehaviorSanitizer" OFF)
if(VELORIX_SANITIZE)
    # Any undefined behaviour stops the program, so a report fails its test.
    set(velorix_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${velorix_sanitize_flags})
    # The checks need no optimiser's best: -O1 with line tables only builds much faster and still
    # gives file:line in every report.
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    add_link_options(-fsanitize=address,undefined)
    # Mesa's software driver is loaded and unloaded with the display connection; once unmapped, what
    # its static data pointed to looks leaked, from an "<unknown module>" no suppression can name.
    # Kept resident, it reports nothing. (Preloading ahead of the ASan runtime needs the link-order
    # check off.)
    find_file(VELORIX_MESA_DRIVER swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri NO_DEFAULT_PATH)
    set(velorix_asan_options detect_leaks=1:halt_on_error=1:strict_init_order=1)
    set(velorix_preload)
    if(VELORIX_MESA_DRIVER)
        string(APPEND velorix_asan_options :verify_asan_link_order=0)
        set(velorix_preload "LD_PRELOAD=${VELORIX_MESA_DRIVER}")
    endif()
    set(VELORIX_SANITIZER_ENV ${velorix_preload}
        "ASAN_OPTIONS=${velorix_asan_options}"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
