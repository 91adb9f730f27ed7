# Runs PROGRAM with --help or --version and checks that it exits 0 with its answer on
# standard output: a 'usage: NAME' line for --help, exactly 'NAME VERSION' for --version.
#   cmake -DPROGRAM=... -DNAME=... -DOPTION=--help|--version [-DVERSION=...] -P check_answer.cmake
execute_process(COMMAND ${PROGRAM} ${OPTION} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc TIMEOUT 20)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME} ${OPTION} exited with '${rc}':\n${out}${err}")
endif()
if(OPTION STREQUAL "--version")
    if(NOT out STREQUAL "${NAME} ${VERSION}\n")
        message(FATAL_ERROR "${NAME} --version printed '${out}', not '${NAME} ${VERSION}'")
    endif()
elseif(NOT out MATCHES "[Uu]sage: ${NAME}")
    message(FATAL_ERROR "${NAME} --help printed no 'usage: ${NAME}' line:\n${out}")
endif()
