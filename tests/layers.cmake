# SDL only in the presentation services and the platform layer.
add_test(NAME sdl_layers COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/layers.py ${CMAKE_SOURCE_DIR})
set_tests_properties(sdl_layers PROPERTIES LABELS unit TIMEOUT 60)
# The check itself, on small trees with each kind of SDL use planted.
add_test(NAME sdl_layers_faults COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/layers_faults.py)
set_tests_properties(sdl_layers_faults PROPERTIES LABELS unit TIMEOUT 60)
