# The web page (label web): the browser driver's own logic without a browser (unit), the page
# built with emscripten, the page's server's answers, and the page played in headless Chromium
# through Selenium: with keys, a mouse and a pad, with a finger on a phone, offline and when it
# cannot load, while its files come over a bad network, and for a long game's memory and a burst
# of keys; and in WebKitGTK under an Xvfb with keys, hidden and offline. The page's tests skip
# when the page could not be built for want of emscripten.
crossings_gtest(test_web_input SOURCES test_web_input.cpp
                LIBS crossings_web_input crossings_shell crossings_platform_null)

add_test(NAME web_build
         COMMAND ${CMAKE_SOURCE_DIR}/tests/web_build.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/web)
# The page's build starts with the other builds (COST, as in tests/handheld.cmake).
set_tests_properties(web_build PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 900
                                          PROCESSORS 2 FIXTURES_SETUP web_page COST 800)
foreach(name IN ITEMS web_play web_phone web_offline web_loading web_soak web_page_files
                      web_serve web_webkit)
    add_test(NAME ${name} COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/${name}.py
                                  ${CMAKE_BINARY_DIR}/web/page)
    set_tests_properties(${name} PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300
                                            FIXTURES_REQUIRED web_page)
endforeach()
# Each browser test keeps the browser to itself: the frame rate, the pause and the soak's figures
# want the machine's time.
set_tests_properties(web_play web_phone web_offline web_loading web_soak web_webkit
                     PROPERTIES PROCESSORS 2 RESOURCE_LOCK web_browser)
# A stalled download says so after 15 s, and each fault has a browser's page load of its own.
set_tests_properties(web_loading web_offline PROPERTIES TIMEOUT 600)
add_test(NAME web_script COMMAND ${CMAKE_SOURCE_DIR}/tests/web_script.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(web_script PROPERTIES LABELS web TIMEOUT 60)
