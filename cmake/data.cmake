# Lays out data/ beside the executable: the committed artwork and sound, plus the font
# copied from a Debian font package.
set(CROSSINGS_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    CACHE FILEPATH "TrueType font copied to data/font/font.ttf")
if(NOT EXISTS "${CROSSINGS_FONT}")
    message(FATAL_ERROR "Font ${CROSSINGS_FONT} not found: install fonts-dejavu-core "
                        "or set CROSSINGS_FONT")
endif()

file(GLOB_RECURSE CROSSINGS_DATA_FILES CONFIGURE_DEPENDS
     RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/images/* ${CMAKE_SOURCE_DIR}/data/music/*)
set(CROSSINGS_DATA_OUTPUTS)
foreach(file IN LISTS CROSSINGS_DATA_FILES)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${file}
                               ${CMAKE_BINARY_DIR}/data/${file}
                       DEPENDS ${CMAKE_SOURCE_DIR}/data/${file})
    list(APPEND CROSSINGS_DATA_OUTPUTS ${CMAKE_BINARY_DIR}/data/${file})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/font/font.ttf
                   COMMAND ${CMAKE_COMMAND} -E copy ${CROSSINGS_FONT}
                           ${CMAKE_BINARY_DIR}/data/font/font.ttf
                   DEPENDS ${CROSSINGS_FONT})
add_custom_target(crossings_data ALL DEPENDS ${CROSSINGS_DATA_OUTPUTS}
                                             ${CMAKE_BINARY_DIR}/data/font/font.ttf)
