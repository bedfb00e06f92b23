# Desktop installation: the program in lib/games/crossings, its data in share/games/crossings,
# a crossings command that starts it from there, plus desktop entry, icons, AppStream data
# and man page. All directories are relative to the prefix, so the tree can be moved.
# Console builds (GP2X) ship a zip instead; see gp2x_package.cmake.
if(GP2X)
    return()
endif()

include(GNUInstallDirs)
set(CROSSINGS_INSTALL_PROGRAMDIR "lib/games/crossings" CACHE STRING
    "Directory of the game program, relative to the prefix")
set(CROSSINGS_INSTALL_DATADIR "share/games/crossings" CACHE STRING
    "Directory holding data/, relative to the prefix")
set(CROSSINGS_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Directory of the crossings command, relative to the prefix")
foreach(dir IN ITEMS CROSSINGS_INSTALL_PROGRAMDIR CROSSINGS_INSTALL_DATADIR
                    CROSSINGS_INSTALL_BINDIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} must be relative to the prefix, so that the crossings "
                            "command can find the game after the tree has been moved")
    endif()
endforeach()

# The wrapper's paths from its own directory to the program and to the parent of data/.
file(RELATIVE_PATH CROSSINGS_WRAPPER_PROGRAM "/prefix/${CROSSINGS_INSTALL_BINDIR}"
     "/prefix/${CROSSINGS_INSTALL_PROGRAMDIR}/crossings")
file(RELATIVE_PATH CROSSINGS_WRAPPER_DATA_PARENT "/prefix/${CROSSINGS_INSTALL_BINDIR}"
     "/prefix/${CROSSINGS_INSTALL_DATADIR}")
configure_file(${CMAKE_SOURCE_DIR}/dist/crossings.in ${CMAKE_BINARY_DIR}/dist/crossings @ONLY)

set(CROSSINGS_APP_ID net.quillworks.crossings)
set(crossings_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(TARGETS crossings RUNTIME DESTINATION ${CROSSINGS_INSTALL_PROGRAMDIR})
install(DIRECTORY data/images data/music DESTINATION ${CROSSINGS_INSTALL_DATADIR}/data)
install(FILES ${CROSSINGS_FONT} DESTINATION ${CROSSINGS_INSTALL_DATADIR}/data/font
        RENAME font.ttf)
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/crossings DESTINATION ${CROSSINGS_INSTALL_BINDIR})
install(FILES dist/${CROSSINGS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${CROSSINGS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/crossings-48.png DESTINATION ${crossings_icons}/48x48/apps
        RENAME crossings.png)
install(FILES dist/icons/crossings.svg DESTINATION ${crossings_icons}/scalable/apps)
install(FILES dist/crossings.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
