# Console build only: the program becomes crossings.gpe, and the target gp2x-package writes
# crossings-gp2x.zip with the folder to copy to the SD card (program, data, icon, how to play).
if(NOT GP2X)
    return()
endif()

set_target_properties(crossings PROPERTIES OUTPUT_NAME crossings SUFFIX .gpe)

set(gp2x_stage ${CMAKE_BINARY_DIR}/gp2x-package)
set(gp2x_folder ${gp2x_stage}/crossings)
set(gp2x_zip ${CMAKE_BINARY_DIR}/crossings-gp2x.zip)
set(gp2x_strip)
if(CMAKE_STRIP)
    set(gp2x_strip COMMAND ${CMAKE_STRIP} ${gp2x_folder}/crossings.gpe)
endif()
add_custom_target(gp2x-package
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${gp2x_stage}
    COMMAND ${CMAKE_COMMAND} -E remove -f ${gp2x_zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gp2x_folder}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:crossings> ${gp2x_folder}/crossings.gpe
    ${gp2x_strip}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/images
            ${gp2x_folder}/data/images
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/music
            ${gp2x_folder}/data/music
    COMMAND ${CMAKE_COMMAND} -E copy ${CROSSINGS_FONT} ${gp2x_folder}/data/font/font.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/icons/crossings-32.png
            ${gp2x_folder}/crossings.png
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/gp2x/crossings.txt
            ${gp2x_folder}/crossings.txt
    COMMAND ${CMAKE_COMMAND} -E chdir ${gp2x_stage}
            ${CMAKE_COMMAND} -E tar cf ${gp2x_zip} --format=zip crossings
    DEPENDS crossings
    BYPRODUCTS ${gp2x_zip}
    COMMENT "Writing ${gp2x_zip}"
    VERBATIM)
