# Tests of the data files: pictures, the tune and the jingle, read with SDL_image and SDL_mixer.
crossings_gtest(test_assets SOURCES test_assets.cpp LIBS crossings_sdl)
