# Tests of game play: the rules on hand-built states, and whole games on the headless platform.
crossings_gtest(test_rules SOURCES test_rules.cpp LIBS crossings_rules)
crossings_gtest(test_game_loop SOURCES test_game_loop.cpp
                LIBS crossings_shell crossings_game crossings_platform_null)

# A scripted session (menu, timed game, lives game) printing its output lines and a checksum of
# every frame; the ARM test compares what the x86 and the ARM build print.
add_executable(scripted_game scripted_game.cpp)
target_link_libraries(scripted_game PRIVATE crossings_shell crossings_game crossings_media
                                            crossings_platform_null)
add_dependencies(scripted_game crossings_data)
