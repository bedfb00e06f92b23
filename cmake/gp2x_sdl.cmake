# The SDL family for the console build, linked statically from the cross toolchain's tree: through
# its pkg-config files where it has them for all four libraries, otherwise through its sdl-config.
# Offers the same crossings_sdl target as the desktop build.
set(gp2x_pc_dirs)
foreach(dir IN ITEMS "${GP2X_ROOT}" "${GP2X_ROOT}/${GP2X_TRIPLE}" "${GP2X_ROOT}/usr"
                     "${GP2X_ROOT}/${GP2X_TRIPLE}/usr")
    if(EXISTS "${dir}/lib/pkgconfig")
        list(APPEND gp2x_pc_dirs "${dir}/lib/pkgconfig")
    endif()
endforeach()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND AND gp2x_pc_dirs)
    # Only the toolchain's .pc files count: the build machine's SDL is for another CPU.
    string(REPLACE ";" ":" gp2x_pc_path "${gp2x_pc_dirs}")
    set(ENV{PKG_CONFIG_LIBDIR} "${gp2x_pc_path}")
    unset(ENV{PKG_CONFIG_PATH})
    pkg_check_modules(GP2X_SDL QUIET sdl SDL_image SDL_ttf SDL_mixer)
endif()

add_library(crossings_sdl INTERFACE)
if(GP2X_SDL_FOUND)
    message(STATUS "Console SDL from pkg-config in ${gp2x_pc_path}")
    target_include_directories(crossings_sdl INTERFACE ${GP2X_SDL_STATIC_INCLUDE_DIRS})
    target_compile_options(crossings_sdl INTERFACE ${GP2X_SDL_STATIC_CFLAGS_OTHER})
    target_link_libraries(crossings_sdl INTERFACE ${GP2X_SDL_STATIC_LDFLAGS})
    return()
endif()

find_program(GP2X_SDL_CONFIG NAMES ${GP2X_PREFIX}sdl-config sdl-config
             PATHS "${GP2X_ROOT}/bin" "${GP2X_ROOT}/${GP2X_TRIPLE}/bin" "${GP2X_ROOT}/usr/bin"
                   "${GP2X_ROOT}/${GP2X_TRIPLE}/usr/bin"
             NO_DEFAULT_PATH)
if(NOT GP2X_SDL_CONFIG)
    message(FATAL_ERROR "The console's SDL was not found: neither pkg-config files for sdl, "
                        "SDL_image, SDL_ttf and SDL_mixer nor sdl-config under ${GP2X_ROOT}. "
                        "Install the SDL libraries into the toolchain, or set GP2X_SDL_CONFIG "
                        "to its sdl-config.")
endif()
message(STATUS "Console SDL from ${GP2X_SDL_CONFIG}")
execute_process(COMMAND ${GP2X_SDL_CONFIG} --cflags OUTPUT_VARIABLE gp2x_sdl_cflags
                RESULT_VARIABLE gp2x_cflags_result OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GP2X_SDL_CONFIG} --static-libs OUTPUT_VARIABLE gp2x_sdl_libs
                RESULT_VARIABLE gp2x_libs_result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT gp2x_cflags_result EQUAL 0 OR NOT gp2x_libs_result EQUAL 0)
    message(FATAL_ERROR "${GP2X_SDL_CONFIG} --cflags / --static-libs failed")
endif()
separate_arguments(gp2x_sdl_cflags UNIX_COMMAND "${gp2x_sdl_cflags}")
separate_arguments(gp2x_sdl_libs UNIX_COMMAND "${gp2x_sdl_libs}")
# The add-on libraries have no config script: each comes before what it needs, SDL last.
set(GP2X_SDL_ADDON_LIBS -lSDL_mixer -lmikmod -lSDL_ttf -lfreetype -lSDL_image -lpng -lz
    CACHE STRING "Static libraries for SDL_mixer, SDL_ttf and SDL_image, in link order")
target_compile_options(crossings_sdl INTERFACE ${gp2x_sdl_cflags})
target_link_libraries(crossings_sdl INTERFACE ${GP2X_SDL_ADDON_LIBS} ${gp2x_sdl_libs} -lm)
