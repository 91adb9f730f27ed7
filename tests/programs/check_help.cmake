# Runs PROGRAM --help and checks that it exits 0 with its usage on standard output:
#   cmake -DPROGRAM=... -DNAME=... -P check_help.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc TIMEOUT 20)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME} --help exited with '${rc}':\n${out}${err}")
endif()
if(NOT out MATCHES "[Uu]sage: ${NAME}")
    message(FATAL_ERROR "${NAME} --help printed no 'usage: ${NAME}' line:\n${out}")
endif()
