# Test and benchmark helpers.
#
# korvane_add_test(NAME SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s])
#   A GoogleTest program registered with CTest. Labels steer the sanitizer builds:
#   'tsan' tests are the only ones built and run when KORVANE_SANITIZE=thread;
#   'no-asan' tests are skipped when KORVANE_SANITIZE=address.
# korvane_add_bench(NAME SOURCES ... LIBS ... [ARGS ...])
#   A benchmark program, registered with the label 'bench' so that the default test
#   run (ctest -LE bench) skips it; never built in sanitizer builds.

include(CTest)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

function(korvane_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    set(active TRUE)
    if(KORVANE_SANITIZE STREQUAL "thread" AND NOT "tsan" IN_LIST T_LABELS)
        set(active FALSE)
    endif()
    if(KORVANE_SANITIZE STREQUAL "address" AND "no-asan" IN_LIST T_LABELS)
        set(active FALSE)
    endif()
    if(active)
        add_executable(${name} ${T_SOURCES})
    else()
        add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock
                                          korvane_options)
    if(active)
        if(NOT T_TIMEOUT)
            set(T_TIMEOUT 600)
        endif()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            LABELS "${T_LABELS}"
            TIMEOUT ${T_TIMEOUT}
            ENVIRONMENT "KORVANE_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config/${name}")
    endif()
endfunction()

function(korvane_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS;ARGS" ${ARGN})
    if(NOT KORVANE_SANITIZE STREQUAL "")
        return()
    endif()
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} korvane_options)
    if(TARGET benchmark::benchmark)
        target_link_libraries(${name} PRIVATE benchmark::benchmark)
    endif()
    add_test(NAME ${name} COMMAND ${name} ${B_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 1800)
endfunction()
