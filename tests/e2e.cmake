# The real program from outside: under Xvfb with real key presses and screenshots (e2e), its
# recorded sound (sound), hostile surroundings (robust); fuzzing of whole games through the
# headless driver (unit) and a soak of many games in one process (soak).
set(CROSSINGS_E2E ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
# Debian's interpreter: the one whose standard library and ctypes see the system's libX11.
set(CROSSINGS_E2E_PYTHON /usr/bin/python3)

# crossings_e2e(NAME SCRIPT LABEL TIMEOUT): a driver script run on the built program.
function(crossings_e2e name script label timeout)
    add_test(NAME ${name} COMMAND ${CROSSINGS_E2E_PYTHON} ${CROSSINGS_E2E}/${script}
                                  $<TARGET_FILE:crossings>)
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout})
endfunction()

crossings_e2e(e2e_play play.py e2e 120)
crossings_e2e(e2e_quit quit.py e2e 120)
crossings_e2e(e2e_sound sound.py sound 120)
crossings_e2e(e2e_surroundings surroundings.py robust 300)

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
        ENVIRONMENT "${CROSSINGS_TEST_ENV};CROSSINGS_SOAK_LEAK_CHECK=1")
endif()
