cmake_minimum_required(VERSION 3.25)
# Checks the catalogues of the game's texts:
#   cmake -DSOURCE_DIR=... -DLANGUAGES="de;fr" -DWORK_DIR=... -P check_catalogues.cmake
# Every text the code marks for translation (tr("..."), N_("...")) has a translation in
# every catalogue, and no catalogue holds an untranslated or fuzzy entry or a fault msgfmt
# finds (a format, a header).
file(GLOB sources
     "${SOURCE_DIR}/menus/*.cpp" "${SOURCE_DIR}/menus/*.h"
     "${SOURCE_DIR}/board_scene/*.cpp" "${SOURCE_DIR}/board_scene/*.h"
     "${SOURCE_DIR}/scene_kit/*.cpp" "${SOURCE_DIR}/scene_kit/*.h"
     "${SOURCE_DIR}/game/*.cpp" "${SOURCE_DIR}/online/*.cpp"
     "${SOURCE_DIR}/apps/korvane/*.cpp")
set(pot "${WORK_DIR}/marked.pot")
execute_process(COMMAND xgettext --language=C++ --keyword=tr --keyword=N_ --from-code=UTF-8
                        --no-location -o "${pot}" ${sources}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "xgettext failed:\n${err}")
endif()
set(faults "")
foreach(language ${LANGUAGES})
    set(po "${SOURCE_DIR}/po/${language}.po")
    execute_process(COMMAND msgcmp "${po}" "${pot}" RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(APPEND faults "${language}: texts of the code without a translation:\n${err}\n")
    endif()
    execute_process(COMMAND msgfmt --check --statistics -o /dev/null "${po}"
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err MATCHES "^[0-9]+ translated messages\\.\n$")
        string(APPEND faults "${language}: ${err}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
