# Finds the SDL 1.2 family through pkg-config and offers it as the target crossings_sdl.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CROSSINGS_SDL REQUIRED IMPORTED_TARGET sdl SDL_image SDL_ttf SDL_mixer)
add_library(crossings_sdl INTERFACE)
target_link_libraries(crossings_sdl INTERFACE PkgConfig::CROSSINGS_SDL)
