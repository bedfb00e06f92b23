# The ARM test: the game rules and their unit tests cross-compiled for the console's CPU family
# and run under qemu-arm (label arm). Skipped when the cross tools are missing.
get_target_property(arm_rules_sources crossings_rules SOURCES)
list(TRANSFORM arm_rules_sources PREPEND ${CMAKE_SOURCE_DIR}/)
string(REPLACE ";" "," arm_rules_sources "${arm_rules_sources}")
add_test(NAME arm_rules
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/arm_rules.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/arm-rules ${arm_rules_sources})
set_tests_properties(arm_rules PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 900)
