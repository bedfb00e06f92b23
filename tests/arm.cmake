# The ARM test: the game rules and their unit tests cross-compiled for the console's CPU family
# and run under qemu-arm (label arm). Skipped when the cross tools are missing.
add_test(NAME arm_rules
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/arm_rules.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/arm-rules)
set_tests_properties(arm_rules PROPERTIES LABELS arm SKIP_RETURN_CODE 77 TIMEOUT 900)
