# -DVELORIX_SANITIZE=ON builds the app, the tests and the benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer. scripts/test.sh --sanitize uses it (build dir build-asan) and runs
# the suite with the options and leak suppressions below.
option(VELORIX_SANITIZE "Build everything with AddressSanitizer + UndefinedBehaviorSanitizer" OFF)
if(VELORIX_SANITIZE)
    # Any undefined behaviour stops the program, so a report fails its test.
    set(velorix_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${velorix_sanitize_flags})
    add_link_options(-fsanitize=address,undefined)
    set(VELORIX_SANITIZER_ENV
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
