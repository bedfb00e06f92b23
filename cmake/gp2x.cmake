# Toolchain file for the GP2X handheld: an ARM920T cross toolchain, static linking, the SDL family
# from the toolchain's own tree. Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake
#
# The console runs a Linux 2.4 kernel with glibc 2.3 and the old ARM ABI (not EABI). The compilers
# that make programs for it are GCC 4.0 and 4.1 for arm-*-linux-gnu: open2x's toolchain
# (prefix arm-open2x-linux-, GCC 4.0.2 or 4.1.2 with glibc 2.3.5 or 2.3.6, installed in a folder
# under /opt/open2x such as /opt/open2x/gcc-4.1.1-glibc-2.3.6) and the maker's SDK of the same age.
# GCC dropped the old-ABI ARM Linux targets in 4.8, so no newer compiler targets the console, and
# the game's sources are C++98 for that reason. Debian's arm-linux-gnueabi compilers make EABI
# programs, which the console's kernel cannot run; the project's tests use them only as a
# stand-in to check flags, link order and the package layout.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GP2X ON)

set(GP2X_PREFIX "arm-open2x-linux-" CACHE STRING "Prefix of the console's cross tools")
set(GP2X_ROOT "" CACHE PATH
    "Root of the console toolchain (holding bin/); empty to find the compiler on PATH")
# try_compile projects run this file again and need the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GP2X_PREFIX GP2X_ROOT GP2X_FLOAT_FLAGS)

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

# -mcpu=arm920t: the console's CPU (ARMv4T, no FPU); GCC 4.0 and 4.1 know it. No float option
# by default: an old-ABI toolchain is configured for one float ABI, its C library and SDL are
# built with it, and objects of another float ABI do not link against them, so the compiler's own
# default is the right one. For a toolchain used with libraries built otherwise, name the option
# in GP2X_FLOAT_FLAGS (GCC 4.x spells soft float -msoft-float or -mfloat-abi=soft).
set(GP2X_FLOAT_FLAGS "" CACHE STRING
    "Float ABI option for the console compiler; empty for the toolchain's own default")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t ${GP2X_FLOAT_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers come from the toolchain's tree only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH "${GP2X_ROOT}" "${GP2X_ROOT}/${GP2X_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The unit tests need GoogleTest for the build machine; they run in the desktop build.
set(CROSSINGS_TESTS OFF CACHE BOOL "Build the tests")
