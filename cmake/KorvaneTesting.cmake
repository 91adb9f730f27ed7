# Test and benchmark helpers.
#
# korvane_add_test(NAME SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [TIMEOUT s]
#                  [PROGRAMS target ...] [DEFINES NAME=value ...] [SERIAL])
#   A GoogleTest program; every test case in it is one CTest entry (gtest_discover_tests,
#   named "NAME.Suite.Case") carrying the labels, the timeout (seconds per case) and a
#   settings folder of its own.
#   PROGRAMS are the programs the test runs: they are built before it. DEFINES are compile
#   definitions of the test program (generator expressions allowed, for example
#   GAME_PATH="$<TARGET_FILE:korvane>"). SERIAL cases run alone on the machine.
# korvane_add_program_test(NAME COMMAND ... [PROGRAMS target ...] [LABELS l ...] [TIMEOUT s]
#                          [ENVIRONMENT VAR=value ...])
#   A test that runs a command (a program of the build driven by a script) as one entry.
#
# Labels steer the sanitizer builds: only 'tsan' tests are registered when
# KORVANE_SANITIZE=thread, and 'no-asan' tests are left out when KORVANE_SANITIZE=address.
# The target 'korvane_suite_tests' builds exactly what the registered tests run (their
# programs and PROGRAMS), so a sanitizer build need not compile benchmarks or tools.
#
# korvane_add_bench(NAME SOURCES ... LIBS ... [ARGS ...])
#   A benchmark program, registered with the label 'bench' so that the default test run
#   (ctest -LE bench) skips it. The bench/ folder is not part of sanitizer builds.

include(CTest)
include(GoogleTest)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_custom_target(korvane_suite_tests)

# Whether a test with these labels belongs to this build's suite.
function(korvane_test_active out labels)
    set(active TRUE)
    if(KORVANE_SANITIZE STREQUAL "thread" AND NOT "tsan" IN_LIST labels)
        set(active FALSE)
    endif()
    if(KORVANE_SANITIZE STREQUAL "address" AND "no-asan" IN_LIST labels)
        set(active FALSE)
    endif()
    set(${out} ${active} PARENT_SCOPE)
endfunction()

# Adds what a registered test needs to the suite's target.
function(korvane_note_suite_needs)
    if(ARGN)
        add_dependencies(korvane_suite_tests ${ARGN})
    endif()
endfunction()

function(korvane_add_test name)
    cmake_parse_arguments(T "SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS;PROGRAMS;DEFINES" ${ARGN})
    korvane_test_active(active "${T_LABELS}")
    if(NOT active)
        return()
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock
                                          korvane_options)
    if(T_DEFINES)
        target_compile_definitions(${name} PRIVATE ${T_DEFINES})
    endif()
    if(T_PROGRAMS)
        add_dependencies(${name} ${T_PROGRAMS})
    endif()
    korvane_note_suite_needs(${name} ${T_PROGRAMS})
    set(serial FALSE)
    if(T_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        NO_PRETTY_VALUES
        NO_PRETTY_TYPES
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            TIMEOUT ${T_TIMEOUT}
            RUN_SERIAL ${serial}
            ENVIRONMENT "KORVANE_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config/${name}")
    # The discovered cases are labelled by a script read after the discovery's own, since
    # a list of labels does not survive the discovery's properties.
    if(T_LABELS)
        set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
        file(WRITE "${label_script}"
             "if(${name}_TESTS)\n"
             "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
             "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
    endif()
endfunction()

function(korvane_add_program_test name)
    # Arguments may hold semicolons (a script's list of patterns): parsed from ARGV intact.
    cmake_parse_arguments(PARSE_ARGV 1 T "" "TIMEOUT" "COMMAND;PROGRAMS;LABELS;ENVIRONMENT")
    korvane_test_active(active "${T_LABELS}")
    if(NOT active)
        return()
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    add_test(NAME ${name} COMMAND ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT})
    if(T_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    korvane_note_suite_needs(${T_PROGRAMS})
endfunction()

function(korvane_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS;ARGS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark korvane_options)
    add_test(NAME ${name} COMMAND ${name} ${B_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 1800)
endfunction()
