# Tests of the program shell, the presentation services and the desktop platform driver.
# The mixer's volume at start is read by a case, after others have set it.
crossings_gtest(test_media SOURCES test_media.cpp
                LIBS crossings_shell crossings_media crossings_platform EACH_CASE_ALONE)
crossings_gtest(test_platform SOURCES test_platform.cpp LIBS crossings_shell crossings_media crossings_platform)
# A virtual SDL 2 pad read through the game's start-up and poll, on sdl12-compat (the cases skip
# where it is not installed).
crossings_gtest(test_pad SOURCES test_pad.cpp
                LIBS crossings_shell crossings_media crossings_platform ${CMAKE_DL_LIBS}
                ENVIRONMENT "LD_LIBRARY_PATH=${CROSSINGS_SDL12COMPAT_DIR}")
# Virtual pads plugged in and out while the game runs, on sdl12-compat (skipped without it).
crossings_gtest(test_pad_plug SOURCES test_pad_plug.cpp
                LIBS crossings_shell crossings_media crossings_platform ${CMAKE_DL_LIBS}
                LABELS robust ENVIRONMENT "LD_LIBRARY_PATH=${CROSSINGS_SDL12COMPAT_DIR}")
# The picture at a whole scale where the window is the whole screen, on sdl12-compat (skipped
# without it); each case needs the first screen the program opens.
crossings_gtest(test_screen_fit SOURCES test_screen_fit.cpp
                LIBS crossings_shell crossings_media crossings_platform ${CMAKE_DL_LIBS}
                ENVIRONMENT "LD_LIBRARY_PATH=${CROSSINGS_SDL12COMPAT_DIR}" EACH_CASE_ALONE)
crossings_gtest(test_menu SOURCES test_menu.cpp
                LIBS crossings_shell crossings_media crossings_platform)


# Tests of the checks made on data files before they are loaded.
crossings_gtest(test_data_file SOURCES test_data_file.cpp LIBS crossings_media)
# The splash and the menu after it with timed presses on the headless driver's fake clock, from
# the program's start with nothing held.
crossings_gtest(test_splash SOURCES test_splash.cpp
                LIBS crossings_shell crossings_media crossings_platform_null EACH_CASE_ALONE)
