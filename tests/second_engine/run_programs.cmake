# Drives one of the second engine's programs with a scripted input and checks its output:
#   cmake -DPROGRAM=... -DINPUT=... -DEXPECT=<regex;regex...> -P run_programs.cmake
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${INPUT} OUTPUT_VARIABLE out
                RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${rc}:\n${out}")
endif()
foreach(pattern ${EXPECT})
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "${PROGRAM}: no line matches '${pattern}' in:\n${out}")
    endif()
endforeach()
