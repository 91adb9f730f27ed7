# The program's files as outside input:
#   cmake -DMATCH=... -DENGINE=... -P file_errors.cmake
# An openings file that is a device is refused at once, before any engine starts.
execute_process(COMMAND ${MATCH} --openings /dev/zero --engine "${ENGINE} good"
                        --engine "${ENGINE} good"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 20)
if(NOT rc EQUAL 2 OR NOT err MATCHES "/dev/zero: is not a regular file")
    message(FATAL_ERROR "--openings /dev/zero: status ${rc}:\n${out}\n${err}")
endif()

# A PGN file that takes no byte (/dev/full, as a full disk): the error is shown at once, no
# new game starts, the game played is printed on standard output after the summary, and
# the run ends with status 1.
execute_process(COMMAND ${MATCH} --games 4 --concurrency 1 --movetime 10 --pgn /dev/full
                        --engine "${ENGINE} good" --engine "${ENGINE} good"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "korvane-match exited with ${rc}, not 1:\n${out}\n${err}")
endif()
if(NOT err MATCHES "/dev/full cannot be written: No space left on device; the match stops")
    message(FATAL_ERROR "no write error at once in:\n${err}")
endif()
if(NOT err MATCHES "1 game follows on standard output")
    message(FATAL_ERROR "the unwritten game is not announced in:\n${err}")
endif()
foreach(pattern "Game 1 of 4: " "result games=1 " "\n\\[Event \"korvane-match\"\\]\n"
                "\\[Round \"1\"\\]")
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "no '${pattern}' in:\n${out}")
    endif()
endforeach()
if(out MATCHES "Game 2 of 4")
    message(FATAL_ERROR "a game started after the write error:\n${out}")
endif()
