# The installed tree (include this module, then call korvane_install_all() once every
# program is defined): the programs a player or a chess program runs, each with its manual
# page (NAME.6 beside the program's main.cpp), the desktop entry, the AppStream metainfo,
# the icons and the catalogues of the game's texts. Programs not built in this tree are left out.
include(GNUInstallDirs)

set(KORVANE_INSTALLED_PROGRAMS
    korvane korvane-uci vantor-uci vantor-bridge korvane-match korvane-review
    korvane-relay-bridge korvane-online)

# The installed programs this tree builds, once the programs are defined.
function(korvane_installed_programs out)
    set(built "")
    foreach(program ${KORVANE_INSTALLED_PROGRAMS})
        if(TARGET ${program})
            list(APPEND built ${program})
        endif()
    endforeach()
    set(${out} ${built} PARENT_SCOPE)
endfunction()

# The install rules, called at the end of the top-level list.
function(korvane_install_all)
    korvane_installed_programs(programs)
    foreach(program ${programs})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        get_target_property(source_dir ${program} SOURCE_DIR)
        if(EXISTS "${source_dir}/${program}.6")
            install(FILES "${source_dir}/${program}.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
        else()
            message(WARNING "${program} has no manual page (${source_dir}/${program}.6)")
        endif()
    endforeach()

    install(FILES "${KORVANE_DESKTOP_DIR}/${KORVANE_APP_ID}.desktop"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${KORVANE_DESKTOP_DIR}/${KORVANE_APP_ID}.metainfo.xml"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY "${KORVANE_DESKTOP_DIR}/icons/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    install(DIRECTORY "${KORVANE_LOCALE_DIR}/" DESTINATION ${CMAKE_INSTALL_LOCALEDIR})
endfunction()
