# The browser build: the page (index.html, index.js, index.wasm, index.data, current.ogg, and for
# playing offline and installing it sw.js, manifest.json and its two icons, with .br and .gz
# copies where they are smaller) in CROSSINGS_WEB_DIR. The data package holds the pictures and the
# jingle as they are and DejaVu Sans cut down to the characters the game draws; the music,
# rendered from the module to OGG (the browser's SDL_mixer cannot play modules), is a file of its
# own that the page fetches once the player has started.
set(CROSSINGS_WEB_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is written to")
# Quality 1 keeps every band below 8 kHz within a fifth of a dB of the module as MikMod plays it
# (bench/web_music.py measures it), 77 KB smaller than quality 2.
set(CROSSINGS_WEB_OGG_QUALITY 1 CACHE STRING "oggenc quality of the music (-1 to 10)")
find_program(CROSSINGS_OPENMPT123 openmpt123 REQUIRED)
find_program(CROSSINGS_OGGENC oggenc REQUIRED)
find_program(CROSSINGS_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

set(web_data "${CMAKE_BINARY_DIR}/web-data/data")
set(web_data_outputs)
file(GLOB web_images CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data
     ${CMAKE_SOURCE_DIR}/data/images/*.png)
foreach(file IN LISTS web_images ITEMS music/quill.wav)
    add_custom_command(OUTPUT ${web_data}/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${file} ${web_data}/${file}
                       DEPENDS ${CMAKE_SOURCE_DIR}/data/${file})
    list(APPEND web_data_outputs ${web_data}/${file})
endforeach()

# One pass of the module at the mixer's rate; the game loops it. The stream's serial number is
# fixed (oggenc picks a random one), so that the music, and the digests the page and its worker
# keep of it, are the same bytes in every build.
set(web_music ${CMAKE_BINARY_DIR}/web-music/current.ogg)
add_custom_command(OUTPUT ${web_music}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-music
                   COMMAND ${CROSSINGS_OPENMPT123} -q --batch --samplerate 22050 --force
                           --output ${CMAKE_BINARY_DIR}/web-data/current.wav
                           ${CMAKE_SOURCE_DIR}/data/music/current.mod
                   COMMAND ${CROSSINGS_OGGENC} -Q -q ${CROSSINGS_WEB_OGG_QUALITY} --serial 1
                           -o ${web_music} ${CMAKE_BINARY_DIR}/web-data/current.wav
                   COMMAND ${CMAKE_COMMAND} -E remove ${CMAKE_BINARY_DIR}/web-data/current.wav
                   DEPENDS ${CMAKE_SOURCE_DIR}/data/music/current.mod)

# Printable ASCII is more than the score and status lines need, and little.
add_custom_command(OUTPUT ${web_data}/font/font.ttf
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${web_data}/font
                   COMMAND ${CROSSINGS_DEBIAN_PYTHON} -m fontTools.subset ${CROSSINGS_FONT}
                           --unicodes=U+0020-007E --output-file=${web_data}/font/font.ttf
                   DEPENDS ${CROSSINGS_FONT})
list(APPEND web_data_outputs ${web_data}/font/font.ttf)
add_custom_target(crossings_web_data DEPENDS ${web_data_outputs} ${web_music})

set(web_shell ${CMAKE_SOURCE_DIR}/dist/web/shell.html)
set(web_library ${CMAKE_SOURCE_DIR}/dist/web/library_crossings.js)
set(web_offline ${CMAKE_SOURCE_DIR}/dist/web/sw.js ${CMAKE_SOURCE_DIR}/dist/web/manifest.json
                ${CMAKE_SOURCE_DIR}/dist/icons/crossings-192.png
                ${CMAKE_SOURCE_DIR}/dist/icons/crossings-512.png)
add_dependencies(crossings crossings_web_data)
set_target_properties(crossings PROPERTIES OUTPUT_NAME index SUFFIX .html
                                           RUNTIME_OUTPUT_DIRECTORY ${CROSSINGS_WEB_DIR}
                                           LINK_DEPENDS "${web_shell};${web_library};${web_data_outputs};${web_music};${web_offline}")
# ASYNCIFY lets the game's own blocking loops sleep by handing the page back to the browser.
# The program waits for the page's start overlay (INVOKE_RUN=0) and reads its data from the
# preloaded package.
target_link_options(crossings PRIVATE
    -sASYNCIFY "-sASYNCIFY_IMPORTS=[web_sleep]" -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=[callMain,FS]" "SHELL:--shell-file ${web_shell}"
    "SHELL:--js-library ${web_library}" "SHELL:--preload-file ${web_data}@/data"
    "SHELL:--use-preload-plugins")
add_custom_command(TARGET crossings POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                           -DPAGE_DIR=${CROSSINGS_WEB_DIR} -DMUSIC=${web_music}
                           -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
                   COMMAND ${CROSSINGS_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tools/compress_page.py
                           ${CROSSINGS_WEB_DIR}
                   VERBATIM)
