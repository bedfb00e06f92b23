# The ARM tests (label arm), skipped when the cross tools are missing: the game rules and their
# unit tests cross-compiled for the console's CPU family and run under qemu-arm, and the console
# build end to end.
get_target_property(arm_rules_sources crossings_rules SOURCES)
list(TRANSFORM arm_rules_sources PREPEND ${CMAKE_SOURCE_DIR}/)
string(REPLACE ";" "," arm_rules_sources "${arm_rules_sources}")
get_target_property(arm_rules_includes crossings_rules INCLUDE_DIRECTORIES)
string(REPLACE ";" "," arm_rules_includes "${arm_rules_includes}")
add_test(NAME arm_rules
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/arm_rules.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/arm-rules ${arm_rules_sources} ${arm_rules_includes})
# The compiling tests build one file at a time (CROSSINGS_BUILD_JOBS), as the one processor
# ctest counts for each; ctest runs them beside the other tests.
set_tests_properties(arm_rules PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 900
                                          ENVIRONMENT CROSSINGS_BUILD_JOBS=1 COST 600)

# The console build end to end with a stand-in toolchain and stub SDL libraries: flags, static
# ARM program, gp2x-package zip (label arm).
add_test(NAME gp2x_package
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/gp2x_package.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/gp2x-package-test)
set_tests_properties(gp2x_package PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 600
                                             ENVIRONMENT CROSSINGS_BUILD_JOBS=1 COST 500)

# The whole game built for ARM against Debian's armel SDL family (a sysroot that
# scripts/arm-sysroot downloads once into arm-game/armel-sysroot), its window-less tests run
# under qemu-arm, and a scripted session of the ARM build compared line by line and frame by
# frame with the x86 build's (label arm).
set(arm_game_dir ${CMAKE_BINARY_DIR}/arm-game)
add_test(NAME arm_game_build
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/arm_game.sh build ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
                 ${arm_game_dir})
# The ARM build is the largest of the compiling tests: two jobs, and ctest counts both.
# It and the other builds start before the rest (COST, as in tests/handheld.cmake).
set_tests_properties(arm_game_build PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 1200
                     PROCESSORS 2 ENVIRONMENT CROSSINGS_BUILD_JOBS=2 FIXTURES_SETUP arm_game
                     COST 900)
add_test(NAME arm_game_unit
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/arm_game.sh unit ${CMAKE_CTEST_COMMAND} ${arm_game_dir})
set_tests_properties(arm_game_unit PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 900
                     PROCESSORS 2 FIXTURES_REQUIRED arm_game)
add_test(NAME arm_game_matches_x86
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/arm_game.sh compare $<TARGET_FILE:scripted_game>
                 ${CMAKE_BINARY_DIR} ${arm_game_dir})
set_tests_properties(arm_game_matches_x86 PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 600
                     FIXTURES_REQUIRED arm_game)
