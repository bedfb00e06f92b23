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
                                          ENVIRONMENT CROSSINGS_BUILD_JOBS=1)

# The console build end to end with a stand-in toolchain and stub SDL libraries: flags, static
# ARM program, gp2x-package zip (label arm).
add_test(NAME gp2x_package
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/gp2x_package.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/gp2x-package-test)
set_tests_properties(gp2x_package PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 600
                                             ENVIRONMENT CROSSINGS_BUILD_JOBS=1)
