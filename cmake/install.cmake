# Desktop installation: the program in lib/games/crossings, its data in share/games/crossings,
# a crossings command that starts it from there, plus desktop entry, icons, AppStream data
# and man page. All directories are relative to the prefix, so the tree can be moved.
# With CROSSINGS_DEB the layout is that of the Debian package (see package.cmake).
# Console builds (GP2X) ship a zip instead; see gp2x_package.cmake.
if(GP2X)
    return()
endif()

include(GNUInstallDirs)
# Debian's games keep their command in /usr/games.
if(CROSSINGS_DEB)
    set(crossings_bindir_default games)
else()
    set(crossings_bindir_default "${CMAKE_INSTALL_BINDIR}")
endif()
set(CROSSINGS_INSTALL_PROGRAMDIR "lib/games/crossings" CACHE STRING
    "Directory of the game program, relative to the prefix")
set(CROSSINGS_INSTALL_DATADIR "share/games/crossings" CACHE STRING
    "Directory holding data/, relative to the prefix")
set(CROSSINGS_INSTALL_BINDIR "${crossings_bindir_default}" CACHE STRING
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
# The same command for the build tree (bin/crossings, run by ./scripts/play): the program and
# data/ are in the build directory itself.
set(CROSSINGS_WRAPPER_PROGRAM ../crossings)
set(CROSSINGS_WRAPPER_DATA_PARENT ..)
configure_file(${CMAKE_SOURCE_DIR}/dist/crossings.in ${CMAKE_BINARY_DIR}/dist/build/crossings @ONLY)
file(COPY ${CMAKE_BINARY_DIR}/dist/build/crossings DESTINATION ${CMAKE_BINARY_DIR}/bin
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                      WORLD_EXECUTE)

if(CROSSINGS_DEB)
    # The package's directories are rwxr-xr-x whatever the umask of the build.
    set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
set(CROSSINGS_APP_ID net.quillworks.crossings)
set(crossings_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(TARGETS crossings RUNTIME DESTINATION ${CROSSINGS_INSTALL_PROGRAMDIR})
install(DIRECTORY data/images data/music DESTINATION ${CROSSINGS_INSTALL_DATADIR}/data)
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/crossings DESTINATION ${CROSSINGS_INSTALL_BINDIR})
install(FILES dist/${CROSSINGS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${CROSSINGS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/crossings-48.png DESTINATION ${crossings_icons}/48x48/apps
        RENAME crossings.png)
install(FILES dist/icons/crossings.svg DESTINATION ${crossings_icons}/scalable/apps)
if(CROSSINGS_DEB)
    # The font link, the compressed man page, the package's documents and CPack's settings.
    include(${CMAKE_SOURCE_DIR}/cmake/package.cmake)
else()
    install(FILES ${CROSSINGS_FONT} DESTINATION ${CROSSINGS_INSTALL_DATADIR}/data/font
            RENAME font.ttf)
    install(FILES dist/crossings.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
