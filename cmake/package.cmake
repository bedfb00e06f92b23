# The Debian package (CROSSINGS_DEB): what the .deb adds to the installation, namely the link to
# Debian's DejaVu font, the compressed man page, the copyright file, the Debian changelog and
# lintian's overrides, the program without the compilers' notes, and CPack's DEB settings.
# scripts/package configures, builds and runs cpack.
set(CROSSINGS_DEB_MAINTAINER "Quillworks <crossings@quillworks.example>" CACHE STRING
    "Maintainer field of the Debian package")
# Debian's first packaging of each upstream version.
set(CROSSINGS_DEB_RELEASE 1)
set(CROSSINGS_DEB_VERSION ${PROJECT_VERSION}-${CROSSINGS_DEB_RELEASE})

set(crossings_deb_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT CROSSINGS_FONT STREQUAL crossings_deb_font)
    message(FATAL_ERROR "The Debian package links to ${crossings_deb_font} of fonts-dejavu-core; "
                        "leave CROSSINGS_FONT at that path")
endif()
foreach(dir IN ITEMS PROGRAMDIR:lib/games/crossings DATADIR:share/games/crossings BINDIR:games)
    string(REPLACE ":" ";" dir ${dir})
    list(GET dir 0 name)
    list(GET dir 1 wanted)
    if(NOT CROSSINGS_INSTALL_${name} STREQUAL wanted)
        message(FATAL_ERROR "The Debian package puts games where Debian's policy says: "
                            "CROSSINGS_INSTALL_${name} must be ${wanted}")
    endif()
endforeach()

# The font stays in fonts-dejavu-core, which the package depends on; data/ gets a relative link.
set(crossings_deb_stage ${CMAKE_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${crossings_deb_stage})
file(RELATIVE_PATH crossings_font_link /usr/${CROSSINGS_INSTALL_DATADIR}/data/font
     ${crossings_deb_font})
file(CREATE_LINK ${crossings_font_link} ${crossings_deb_stage}/font.ttf SYMBOLIC)
install(FILES ${crossings_deb_stage}/font.ttf DESTINATION ${CROSSINGS_INSTALL_DATADIR}/data/font)

# Compressed as Debian wants them: gzip -9 without a name or time stamp, so builds are the same.
configure_file(${CMAKE_SOURCE_DIR}/dist/debian/changelog.in ${crossings_deb_stage}/changelog.Debian
               @ONLY)
set(crossings_deb_gzipped)
foreach(file IN ITEMS ${CMAKE_SOURCE_DIR}/dist/crossings.6 ${crossings_deb_stage}/changelog.Debian)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${crossings_deb_stage}/${name}.gz
                       COMMAND gzip -9nc ${file} > ${crossings_deb_stage}/${name}.gz
                       DEPENDS ${file})
    list(APPEND crossings_deb_gzipped ${crossings_deb_stage}/${name}.gz)
endforeach()
add_custom_target(crossings_deb_files ALL DEPENDS ${crossings_deb_gzipped})
install(FILES ${crossings_deb_stage}/crossings.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/debian/copyright ${crossings_deb_stage}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/crossings)
install(FILES dist/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME crossings)

# The compilers' version notes (.comment) serve nobody in an installed program; Debian's own
# packages lose them when stripped, and strip alone keeps them.
add_custom_command(TARGET crossings POST_BUILD
                   COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:crossings>)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crossings)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CROSSINGS_DEB_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CROSSINGS_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The crossings command runs the game on sdl12-compat where it is installed: a larger, sharp
# window, fullscreen that fills the screen, gamepads by name and plugged in at any time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl1.2-compat)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "traffic arcade game: switch four road crossings")
set(CPACK_PACKAGE_DESCRIPTION
    "Cars enter a small town from all four sides and drive straight across
it. Each of the four crossings lets either the vertical or the
horizontal road through; switch them so that no queue waits too long.
Every car that leaves the screen scores a point, and the traffic gets
busier as the score grows.

Play against a 60 second clock, or with ten lives that are lost when a
car has been held up for too long. Made for the GP2X handheld; on a
desktop the keyboard or a gamepad stands in for its pad.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
