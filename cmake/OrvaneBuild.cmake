# Shared build rules: warnings, sanitizers and the test helper every test folder uses.

set(ORVANE_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wformat=2)
# -Wshadow=local (a local hiding another local, not a member) is GCC's; clang's -Wshadow also
# reports locals hiding members and globals, a different rule, so it stays GCC-only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND ORVANE_WARNINGS -Wshadow=local)
endif()
if(ORVANE_WERROR)
    list(APPEND ORVANE_WARNINGS -Werror)
endif()

if(ORVANE_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(ORVANE_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "ORVANE_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Warnings on for our own targets only; third-party headers come in as system includes.
function(orvane_target_defaults target)
    target_compile_options(${target} PRIVATE ${ORVANE_WARNINGS})
    # Qt's test macros take a "..." that their documented use leaves empty (QSKIP("why"),
    # QTEST_APPLESS_MAIN), which C++17 allows only as an extension. GCC lets a macro from a
    # system header do that; clang reports it at each test's own line. So clang lets it pass in
    # the targets under tests/, and the product code keeps the full pedantic check.
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/tests/" in_tests)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND in_tests EQUAL 0)
        target_compile_options(${target} PRIVATE -Wno-gnu-zero-variadic-macro-arguments)
    endif()
endfunction()

# Tests labelled "tsan" also run in the ThreadSanitizer build; this target builds just them, so
# that build stays short (scripts/test builds it and runs `ctest -L tsan`).
if(NOT TARGET tsan_tests)
    add_custom_target(tsan_tests)
endif()

# orvane_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT seconds] [ENVIRONMENT ...]
#                 [TSAN])
# Every test runs headless and has a time limit, so a hung dialog or socket fails instead of
# stalling the run. TSAN (or a "tsan" label) puts the test into the ThreadSanitizer run.
function(orvane_add_test name)
    cmake_parse_arguments(T "TSAN" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    if(T_TSAN AND NOT "tsan" IN_LIST T_LABELS)
        list(APPEND T_LABELS tsan)
    endif()
    add_executable(${name} ${T_SOURCES})
    orvane_target_defaults(${name})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(ORVANE_SANITIZE STREQUAL "thread")
        # Qt is not built with ThreadSanitizer: its queued signals allocate the event and the
        # argument copies on the sending thread and free them on the receiving one, handed over
        # under futex locks the checker cannot see. ignore_noninstrumented_modules keeps the
        # allocator calls made from inside Qt out of the race checks, as Qt's own accesses already
        # are; every access made by our code is still checked.
        list(APPEND T_ENVIRONMENT
            "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan.supp ignore_noninstrumented_modules=1")
    endif()
    if(ORVANE_SANITIZE STREQUAL "address")
        list(APPEND T_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENVIRONMENT}")
    if("tsan" IN_LIST T_LABELS)
        add_dependencies(tsan_tests ${name})
    endif()
endfunction()
