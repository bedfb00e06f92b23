# Finds the SDL 1.2 family through pkg-config and offers it as the target crossings_sdl.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CROSSINGS_SDL REQUIRED IMPORTED_TARGET sdl SDL_image SDL_ttf SDL_mixer)
add_library(crossings_sdl INTERFACE)
target_link_libraries(crossings_sdl INTERFACE PkgConfig::CROSSINGS_SDL)

# Debian installs sdl12-compat, the SDL 1.2 made on SDL 2, beside classic SDL in a folder of its
# own; the game built here runs on it when that folder comes first on the library path.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(crossings_sdl12compat_default "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/sdl12-compat")
else()
    set(crossings_sdl12compat_default "")
endif()
set(CROSSINGS_SDL12COMPAT_DIR "${crossings_sdl12compat_default}" CACHE PATH
    "Folder of sdl12-compat's libSDL-1.2.so.0, which the crossings command runs the game on when it is there")
