# Plays two games between two vantor-uci at depth 1 through korvane-match and checks
# the summary and the PGN it writes:
#   cmake -DMATCH=... -DENGINE=... -DOPENINGS=... -DPGN=... -P run_match.cmake
file(REMOVE ${PGN})
execute_process(COMMAND ${MATCH} --depth 1 --games 2 --concurrency 2 --openings ${OPENINGS}
                        --pgn ${PGN} --engine ${ENGINE} --engine ${ENGINE} --name Second
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 100)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvane-match exited with ${rc}:\n${out}\n${err}")
endif()
foreach(pattern "Game 1 of 2: " "Game 2 of 2: " "Elo difference: "
                "result games=2 wins=[0-2] draws=[0-2] losses=[0-2] elo=")
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "no '${pattern}' in:\n${out}")
    endif()
endforeach()
file(READ ${PGN} pgn)
foreach(pattern "\\[White \"Vantor\"\\]\n\\[Black \"Second\"\\]" "\\[White \"Second\"\\]"
                "\\[Round \"1\"\\]" "\\[Round \"2\"\\]" "\\[Termination \"normal\"\\]"
                "\n1\\. e4 e5 2\\. Nf3 Nc6 3\\. Bb5 a6 4\\. ")
    if(NOT pgn MATCHES "${pattern}")
        message(FATAL_ERROR "no '${pattern}' in the PGN:\n${pgn}")
    endif()
endforeach()
