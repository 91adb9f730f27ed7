# Runs PROGRAM --version and checks that it exits 0 with `NAME VERSION` on standard output:
#   cmake -DPROGRAM=... -DNAME=... -DVERSION=... -P check_version.cmake
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc TIMEOUT 20)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME} --version exited with '${rc}':\n${out}${err}")
endif()
if(NOT out STREQUAL "${NAME} ${VERSION}\n")
    message(FATAL_ERROR "${NAME} --version printed '${out}', not '${NAME} ${VERSION}'")
endif()
