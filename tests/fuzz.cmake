# The data files' fuzz targets (tests/fuzz): one for each kind of data file, calling the game's
# own check and loader. Every build makes them with a main of ours that replays the seeds from
# data/ and the kept regressions (label unit, also under the sanitizers); a clang build with
# CROSSINGS_FUZZ makes them as libFuzzer programs too, which ./scripts/fuzz runs.
set(CROSSINGS_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
add_library(crossings_data_fuzz STATIC ${CROSSINGS_FUZZ_DIR}/data_fuzz.cpp)
target_link_libraries(crossings_data_fuzz PUBLIC crossings_shell crossings_media
                                                 crossings_platform_null)
set(crossings_fuzz_seeds_picture data/images)
set(crossings_fuzz_seeds_jingle data/music/quill.wav)
set(crossings_fuzz_seeds_music data/music/current.mod)
set(crossings_fuzz_seeds_font data/font/font.ttf)
# The replaying main, compiled once for the four targets.
add_library(crossings_fuzz_replay_main OBJECT ${CROSSINGS_FUZZ_DIR}/replay_main.cpp)
foreach(kind IN ITEMS picture jingle music font)
    set(source ${CROSSINGS_FUZZ_DIR}/fuzz_${kind}.cpp)
    add_executable(fuzz_${kind}_replay ${source})
    target_link_libraries(fuzz_${kind}_replay PRIVATE crossings_fuzz_replay_main crossings_data_fuzz)
    add_dependencies(fuzz_${kind}_replay crossings_data)
    add_dependencies(crossings_unit_tests fuzz_${kind}_replay)
    set(regressions ${CROSSINGS_FUZZ_DIR}/regressions/${kind})
    if(NOT IS_DIRECTORY ${regressions})
        set(regressions)
    endif()
    add_test(NAME fuzz_${kind}_corpus
             COMMAND fuzz_${kind}_replay ${crossings_fuzz_seeds_${kind}} ${regressions})
    set_tests_properties(fuzz_${kind}_corpus PROPERTIES LABELS unit TIMEOUT 300
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    if(CROSSINGS_FUZZ)
        add_executable(fuzz_${kind} ${source})
        target_link_libraries(fuzz_${kind} PRIVATE crossings_data_fuzz)
        target_link_options(fuzz_${kind} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzz_${kind} crossings_data)
    endif()
endforeach()
# The libFuzzer build itself, made by scripts/fuzz with clang in fuzz-build/ of the build folder,
# each target run once over its seeds and regressions (skipped without clang's libFuzzer).
add_test(NAME fuzz_libfuzzer_build COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/libfuzzer_build.sh
                                           ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/fuzz-build)
set_tests_properties(fuzz_libfuzzer_build PROPERTIES LABELS robust SKIP_RETURN_CODE 77
                     TIMEOUT 1200 ENVIRONMENT CROSSINGS_BUILD_JOBS=1)
