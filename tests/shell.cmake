# Tests of the program shell, the presentation services and the desktop platform driver.
crossings_gtest(test_media SOURCES test_media.cpp
                LIBS crossings_media crossings_platform_sdl)
crossings_gtest(test_platform SOURCES test_platform.cpp LIBS crossings_media crossings_platform_sdl)
crossings_gtest(test_menu SOURCES test_menu.cpp
                LIBS crossings_shell crossings_media crossings_platform_sdl)

# The real program with a video driver that does not exist: one line, status 1.
add_test(NAME startup_failure
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/startup_failure.sh $<TARGET_FILE:crossings>)
set_tests_properties(startup_failure PROPERTIES LABELS "program" WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
