# Tests of game play: the rules on hand-built states, and whole games on the headless platform.
crossings_gtest(test_rules SOURCES test_rules.cpp LIBS crossings_rules)
crossings_gtest(test_game_loop SOURCES test_game_loop.cpp
                LIBS crossings_shell crossings_game crossings_platform_null)
