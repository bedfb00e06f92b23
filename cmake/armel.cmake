# Toolchain file for ARM code of the console's ARMv4T core (-mcpu=arm920t) with Debian's
# arm-linux-gnueabi compilers, the same sources and flags as every other build; only the C library
# and the ABI differ from the console (EABI and glibc 2.36 here). Two uses:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/armel.cmake -DCROSSINGS_ARMEL_DIR=<DIR of scripts/arm-sysroot armel sdl DIR>
# the whole game on Debian's armel SDL 1.2 family, which the ARM tests and the benchmark run under
# qemu-arm: the SDL family is linked as the shared libraries Debian ships, from the sysroot, which
# is also the root that qemu-arm loads them from. And with -DCROSSINGS_ARMEL_STATIC=ON instead,
# code that needs no library but the C one (the rules and their tests, tests/arm), linked
# statically so that qemu-arm runs it without a sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CROSSINGS_ARMEL ON)
set(CROSSINGS_CROSS_ARM ON)

set(CROSSINGS_ARMEL_DIR "" CACHE PATH "The folder made by scripts/arm-sysroot armel sdl")
option(CROSSINGS_ARMEL_STATIC "Static programs without a sysroot, for code without SDL" OFF)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSSINGS_ARMEL_DIR CROSSINGS_ARMEL_STATIC)

set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_C_FLAGS_INIT "-mcpu=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(CROSSINGS_ARMEL_STATIC)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
    return()
endif()

set(ARMEL_SYSROOT "${CROSSINGS_ARMEL_DIR}/root")
if(NOT EXISTS "${ARMEL_SYSROOT}/usr/include/SDL/SDL.h" OR NOT EXISTS "${CROSSINGS_ARMEL_DIR}/qemu")
    message(FATAL_ERROR "No armel SDL in CROSSINGS_ARMEL_DIR (${CROSSINGS_ARMEL_DIR}): make one "
                        "with scripts/arm-sysroot armel sdl DIR and pass -DCROSSINGS_ARMEL_DIR=DIR")
endif()
# The linker looks for the libraries that SDL's libraries need in the sysroot only (PulseAudio's
# private one is in a folder of its own, which its client library names as its run path).
set(armel_libdirs "${ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi:${ARMEL_SYSROOT}/lib/arm-linux-gnueabi")
string(APPEND armel_libdirs ":${ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi/pulseaudio")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${armel_libdirs}")

set(CMAKE_FIND_ROOT_PATH "${ARMEL_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${ARMEL_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${ARMEL_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ARMEL_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

# ARM programs (the tests) run under qemu-arm with the sysroot as their root.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CROSSINGS_ARMEL_DIR}/qemu")
