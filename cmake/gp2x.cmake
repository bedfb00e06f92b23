# Toolchain file for the GP2X handheld: an ARM920T cross toolchain (soft float), static linking,
# the SDL family from the toolchain's own tree. Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GP2X ON)

set(GP2X_PREFIX "arm-open2x-linux-" CACHE STRING "Prefix of the console's cross tools")
set(GP2X_ROOT "" CACHE PATH
    "Root of the console toolchain (holding bin/); empty to find the compiler on PATH")
# try_compile projects run this file again and need the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GP2X_PREFIX GP2X_ROOT)

set(gp2x_hints)
if(GP2X_ROOT)
    list(APPEND gp2x_hints "${GP2X_ROOT}/bin")
endif()
file(GLOB gp2x_usual_bins /opt/open2x/*/bin)
find_program(GP2X_CXX NAMES ${GP2X_PREFIX}g++ HINTS ${gp2x_hints} PATHS ${gp2x_usual_bins})
if(NOT GP2X_CXX)
    message(FATAL_ERROR
            "GP2X cross compiler ${GP2X_PREFIX}g++ not found. Put the console toolchain's bin "
            "directory on PATH, or pass -DGP2X_ROOT=<toolchain root> and, for another toolchain, "
            "-DGP2X_PREFIX=<prefix> (for example arm-linux-). Remove CMakeCache.txt before "
            "trying again.")
endif()
set(CMAKE_CXX_COMPILER "${GP2X_CXX}")
if(NOT GP2X_ROOT)
    get_filename_component(gp2x_bin "${GP2X_CXX}" DIRECTORY)
    get_filename_component(gp2x_root "${gp2x_bin}" DIRECTORY)
    set(GP2X_ROOT "${gp2x_root}" CACHE PATH
        "Root of the console toolchain (holding bin/); empty to find the compiler on PATH" FORCE)
endif()
string(REGEX REPLACE "-$" "" GP2X_TRIPLE "${GP2X_PREFIX}")

set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t -mfloat-abi=soft")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers come from the toolchain's tree only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH "${GP2X_ROOT}" "${GP2X_ROOT}/${GP2X_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The unit tests need GoogleTest for the build machine; they run in the desktop build.
set(CROSSINGS_TESTS OFF CACHE BOOL "Build the tests")
