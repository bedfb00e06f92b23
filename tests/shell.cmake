# Tests of the program shell, the presentation services and the desktop platform driver.
crossings_gtest(test_media SOURCES test_media.cpp
                LIBS crossings_shell crossings_media crossings_platform_sdl)
crossings_gtest(test_platform SOURCES test_platform.cpp LIBS crossings_shell crossings_media crossings_platform_sdl)
crossings_gtest(test_menu SOURCES test_menu.cpp
                LIBS crossings_shell crossings_media crossings_platform_sdl)


# Tests of the checks made on data files before they are loaded.
crossings_gtest(test_data_file SOURCES test_data_file.cpp LIBS crossings_media)
