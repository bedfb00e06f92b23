# Toolchain file for the handheld port: the whole game for 64-bit (arm64) or 32-bit (armhf) ARM
# or x86_64 (amd64) Linux handhelds, on a Debian 11 sysroot of scripts/arm-sysroot ARCH handheld
# DIR. Use:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/handheld.cmake -DCROSSINGS_HANDHELD_ARCH=arm64|armhf|amd64
#         -DCROSSINGS_HANDHELD_DIR=DIR
# Debian 12's cross compilers (and its own compiler for amd64) build against the sysroot's C library (glibc 2.31, which the
# handhelds' firmwares have) and its C++ library (GCC 10's) rather than their own; libstdc++ and
# libgcc are linked statically, so the program needs of the device only its C library and,
# through sdl12-compat, its SDL 2.
set(CMAKE_SYSTEM_NAME Linux)
set(CROSSINGS_CROSS_ARM ON)

set(CROSSINGS_HANDHELD_ARCH "arm64" CACHE STRING "Debian architecture of the port: arm64, armhf or amd64")
set(CROSSINGS_HANDHELD_DIR "" CACHE PATH "The folder made by scripts/arm-sysroot ARCH handheld")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSSINGS_HANDHELD_ARCH CROSSINGS_HANDHELD_DIR)
# The architecture's line of the table: Debian name, port name, triplet, qemu, loader, CPU, processor.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/architectures.txt" handheld_rows REGEX "^${CROSSINGS_HANDHELD_ARCH} ")
string(REGEX REPLACE " +" ";" handheld_row "${handheld_rows}")
list(LENGTH handheld_row handheld_fields)
if(NOT handheld_fields EQUAL 7 OR "${handheld_row}" MATCHES "^[^;]+;-;")
    message(FATAL_ERROR "CROSSINGS_HANDHELD_ARCH is a port architecture of cmake/architectures.txt "
                        "(arm64, armhf or amd64), not ${CROSSINGS_HANDHELD_ARCH}")
endif()
list(GET handheld_row 2 handheld_triplet)
list(GET handheld_row 6 CMAKE_SYSTEM_PROCESSOR)
set(HANDHELD_SYSROOT "${CROSSINGS_HANDHELD_DIR}/root")
if(NOT EXISTS "${HANDHELD_SYSROOT}/usr/include/SDL/SDL.h" OR NOT EXISTS "${CROSSINGS_HANDHELD_DIR}/qemu")
    message(FATAL_ERROR "No handheld sysroot in CROSSINGS_HANDHELD_DIR (${CROSSINGS_HANDHELD_DIR}): "
                        "make one with scripts/arm-sysroot ${CROSSINGS_HANDHELD_ARCH} handheld DIR")
endif()

set(CMAKE_C_COMPILER ${handheld_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${handheld_triplet}-g++)
set(CMAKE_SYSROOT "${HANDHELD_SYSROOT}")
# The build folder's name stays out of the program, so two builds of one commit are the same.
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
# The cross compilers come with a newer C library of their own, and a C++ library and libgcc
# built for it, which need C library calls that Debian 11's lacks (__libc_single_threaded,
# _dl_find_object, arc4random): the compiler takes none of them. Only its built-in headers are
# kept; the C and C++ headers, start files and libraries are Debian 11's, GCC 10's C++ library
# and libgcc among them, and their folders come first.
execute_process(COMMAND ${handheld_triplet}-gcc -print-file-name=include
                OUTPUT_VARIABLE handheld_gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB handheld_gcc_dirs LIST_DIRECTORIES true "${HANDHELD_SYSROOT}/usr/lib/gcc/${handheld_triplet}/*")
list(SORT handheld_gcc_dirs COMPARE NATURAL)
list(GET handheld_gcc_dirs -1 handheld_gcc_lib)
get_filename_component(handheld_cxx_version "${handheld_gcc_lib}" NAME)
set(handheld_cxx_include "${HANDHELD_SYSROOT}/usr/include/c++/${handheld_cxx_version}")
if(NOT EXISTS "${handheld_gcc_lib}/libstdc++.a" OR NOT EXISTS "${handheld_cxx_include}/vector")
    message(FATAL_ERROR "The sysroot ${HANDHELD_SYSROOT} has no C++ library: make it again with "
                        "scripts/arm-sysroot ${CROSSINGS_HANDHELD_ARCH} handheld DIR")
endif()
set(handheld_c_includes " -isystem ${handheld_gcc_include}"
    " -isystem ${HANDHELD_SYSROOT}/usr/include/${handheld_triplet} -isystem ${HANDHELD_SYSROOT}/usr/include")
string(APPEND CMAKE_C_FLAGS_INIT " -nostdinc" ${handheld_c_includes})
string(APPEND CMAKE_CXX_FLAGS_INIT " -nostdinc -nostdinc++ -isystem ${handheld_cxx_include}"
       " -isystem ${HANDHELD_SYSROOT}/usr/include/${handheld_triplet}/c++/${handheld_cxx_version}"
       " -isystem ${handheld_cxx_include}/backward" ${handheld_c_includes})
# The linker finds the libraries that SDL's libraries need in the sysroot only (PulseAudio's
# private one is in a folder of its own, which its client library names as its run path).
set(handheld_lib "${HANDHELD_SYSROOT}/usr/lib/${handheld_triplet}")
set(handheld_libdirs "${handheld_lib}:${HANDHELD_SYSROOT}/lib/${handheld_triplet}:${handheld_lib}/pulseaudio")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-B${handheld_gcc_lib}/ -B${handheld_lib}/ -L${handheld_gcc_lib} -L${handheld_lib}"
    " -L${HANDHELD_SYSROOT}/lib/${handheld_triplet} -static-libstdc++ -static-libgcc"
    " -Wl,-rpath-link,${handheld_libdirs}")
string(REPLACE ";" "" CMAKE_C_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
string(REPLACE ";" "" CMAKE_CXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT}")
string(REPLACE ";" "" CMAKE_EXE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")
# Loadable modules (the tests' virtual pad) link the same way.
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
    "${HANDHELD_SYSROOT}/usr/lib/${handheld_triplet}/pkgconfig:${HANDHELD_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${HANDHELD_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

# The port's programs (the tests) run under qemu with the sysroot as their root.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CROSSINGS_HANDHELD_DIR}/qemu")
