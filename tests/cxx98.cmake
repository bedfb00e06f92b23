# The game's sources and headers as strict C++98, each on its own, and the build's flags for them.
string(JOIN " " crossings_sdl_cflags ${CROSSINGS_SDL_CFLAGS})
# The sanitizer build has the same compiler and SDL flags as the plain one, which compiles each
# file already: there only its own flags are checked.
set(cxx98_scope)
if(CROSSINGS_SANITIZE)
    set(cxx98_scope --build-flags-only)
endif()
add_test(NAME cxx98_sources
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/cxx98_sources.py ${CMAKE_CXX_COMPILER}
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} "${crossings_sdl_cflags}" ${cxx98_scope})
set_tests_properties(cxx98_sources PROPERTIES LABELS unit TIMEOUT 300)
