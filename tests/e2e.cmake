# The real program from outside: under Xvfb with real key presses and screenshots (e2e), its
# recorded sound (sound), hostile surroundings (robust); fuzzing of whole games through the
# headless driver (unit) and a soak of many games in one process (soak).
set(CROSSINGS_E2E ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
# Debian's interpreter: the one whose standard library and ctypes see the system's libX11.
set(CROSSINGS_E2E_PYTHON /usr/bin/python3)

# crossings_e2e(NAME SCRIPT LABEL TIMEOUT [BOTH_SDL] [PROCESSORS N] [ARGS ...]): a driver script
# run on the built program (and ARGS), on classic SDL; with BOTH_SDL also, as NAME_sdl12compat, on
# sdl12-compat (skipped when that is not installed). A script whose every case skips exits 77,
# which ctest reports as skipped. PROCESSORS is what the script keeps busy, as measured: quit.py's
# four cases at once and surroundings.py's six, each with its own X server, game and screenshots,
# keep a core busy and more while they start, so they take both cores of a small machine;
# desktop.py's two mostly wait (for fullscreen, for the pointer) and take less than one.
function(crossings_e2e name script label timeout)
    cmake_parse_arguments(E "BOTH_SDL" "PROCESSORS" "ARGS" ${ARGN})
    if(NOT E_PROCESSORS)
        set(E_PROCESSORS 1)
    endif()
    add_test(NAME ${name} COMMAND ${CROSSINGS_E2E_PYTHON} ${CROSSINGS_E2E}/${script}
                                  $<TARGET_FILE:crossings> ${E_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout} SKIP_RETURN_CODE 77
                                            PROCESSORS ${E_PROCESSORS})
    if(E_BOTH_SDL)
        add_test(NAME ${name}_sdl12compat COMMAND ${CROSSINGS_E2E_PYTHON} ${CROSSINGS_E2E}/${script}
                                                  $<TARGET_FILE:crossings> ${E_ARGS})
        set_tests_properties(${name}_sdl12compat PROPERTIES
            LABELS ${label} TIMEOUT ${timeout} SKIP_RETURN_CODE 77 PROCESSORS ${E_PROCESSORS}
            ENVIRONMENT "CROSSINGS_E2E_SDL12COMPAT=${CROSSINGS_SDL12COMPAT_DIR}")
    endif()
endfunction()

# The desktop tests count the game's pauses through this, put in front of SDL_mixer.
add_library(music_probe MODULE ${CROSSINGS_E2E}/music_probe.cpp)
target_link_libraries(music_probe PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(music_probe PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

crossings_e2e(e2e_play play.py e2e 300 BOTH_SDL)
crossings_e2e(e2e_quit quit.py e2e 600 BOTH_SDL PROCESSORS 2)
crossings_e2e(e2e_quit_launcher quit.py e2e 300 BOTH_SDL PROCESSORS 2 ARGS launcher)
crossings_e2e(e2e_desktop desktop.py e2e 900 BOTH_SDL)
crossings_e2e(e2e_sound sound.py sound 300)
crossings_e2e(e2e_surroundings surroundings.py robust 900 PROCESSORS 2)
# Its start-up failures run on sdl12-compat too, which picks its video driver otherwise.
set_tests_properties(e2e_surroundings PROPERTIES
                     ENVIRONMENT "CROSSINGS_SDL12COMPAT_DIR=${CROSSINGS_SDL12COMPAT_DIR}")
crossings_e2e(e2e_fullscreen_pointer fullscreen_pointer.py robust 300 BOTH_SDL)

# Fuzzing runs with the unit tests, so also in the sanitizer build.
crossings_gtest(test_fuzz SOURCES test_fuzz.cpp LIBS crossings_shell crossings_game crossings_platform_null)

# A hundred menus and games in one process; in the plain build also under valgrind's leak check.
crossings_gtest(test_soak SOURCES test_soak.cpp
                LIBS crossings_shell crossings_game crossings_platform_null LABELS soak)
if(NOT CROSSINGS_SANITIZE)
    add_test(NAME soak_valgrind
             COMMAND valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
                     --show-leak-kinds=definite $<TARGET_FILE:test_soak>)
    set_tests_properties(soak_valgrind PROPERTIES
        LABELS soak TIMEOUT 600 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        ENVIRONMENT CROSSINGS_SOAK_LEAK_CHECK=1)
endif()
crossings_e2e(e2e_logout logout.py robust 600 BOTH_SDL)
crossings_e2e(e2e_screens screens.py robust 600 BOTH_SDL)
crossings_e2e(e2e_minimise minimise.py robust 300 BOTH_SDL)
# 1,100 games in one run with every data file missing, empty or short, under a limit of 64
# descriptors, three runs at once; and the fuzzers' kept regressions in the real program. The
# games' own frames set the pace of the 1,100 (some 60 ms from one game's end to the next one's
# start), and the three runs keep less than one core busy: an eighth of one on classic SDL, under
# half on sdl12-compat.
crossings_e2e(e2e_data_leaks data_leaks.py robust 1800 BOTH_SDL)
crossings_e2e(e2e_fuzz_regressions fuzz_regressions.py robust 900 BOTH_SDL PROCESSORS 2)

# A player's gamepad on the desktop game as ./scripts/play starts it: the crossings command of the
# build tree, on sdl12-compat with the game's own settings (skipped without it), and virtual SDL 2
# game controllers that tests/pad_preload.cpp plugs into the game's process.
find_package(Threads REQUIRED)
add_library(crossings_pad_preload MODULE pad_preload.cpp)
target_link_libraries(crossings_pad_preload PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
add_test(NAME e2e_gamepad COMMAND ${CROSSINGS_E2E_PYTHON} ${CROSSINGS_E2E}/gamepad.py
                                  ${CMAKE_BINARY_DIR}/bin/crossings
                                  $<TARGET_FILE:crossings_pad_preload>)
set_tests_properties(e2e_gamepad PROPERTIES
    LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT "CROSSINGS_E2E_PAD_SDL12COMPAT=${CROSSINGS_SDL12COMPAT_DIR}")
