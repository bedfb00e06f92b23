# The handheld port's tests (label handheld), skipped when the cross tools are missing: the port
# built by scripts/handheld into handheld/ of the build directory (its sysroots are kept there,
# so only the first run downloads), and the port alone again in fresh build folders, to the same
# bytes; the window-less tests of each architecture's build under qemu and their scripted
# session against the x86 build's; the folder and zip against PortMaster's conventions and the
# port's list of libraries; the C library versions its ELF files need; and the launch script
# against a stand-in PortMaster, with a probe and with the real program of each architecture on
# a Debian 11 root that holds only what a handheld has.
set(handheld_dir ${CMAKE_BINARY_DIR}/handheld)
set(handheld_script ${CMAKE_SOURCE_DIR}/tests/handheld.sh)
add_test(NAME handheld_build COMMAND sh ${handheld_script} build ${CMAKE_SOURCE_DIR} ${handheld_dir})
# The builds are the largest of the compiling tests: two jobs, and ctest counts both.
# COST: the longest of the builds, with the sysroots' downloads, starts first (ctest starts the
# costliest first while it has no times of its own from an earlier run).
set_tests_properties(handheld_build PROPERTIES LABELS handheld SKIP_RETURN_CODE 77 TIMEOUT 3600
                     PROCESSORS 2 ENVIRONMENT CROSSINGS_BUILD_JOBS=2 FIXTURES_SETUP handheld
                     COST 1000)
# One test of each kind for each architecture of the port (cmake/architectures.txt).
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/architectures.txt handheld_rows REGEX "^[a-z0-9]+ +[a-z]")
foreach(row IN LISTS handheld_rows)
    string(REGEX MATCH "^[a-z0-9]+" arch "${row}")
    add_test(NAME handheld_unit_${arch}
             COMMAND sh ${handheld_script} unit ${CMAKE_SOURCE_DIR} ${handheld_dir} ${arch})
    set_tests_properties(handheld_unit_${arch} PROPERTIES LABELS handheld SKIP_RETURN_CODE 77
                         TIMEOUT 900 PROCESSORS 2 FIXTURES_REQUIRED handheld)
    add_test(NAME handheld_matches_x86_${arch}
             COMMAND sh ${handheld_script} compare ${CMAKE_SOURCE_DIR} ${handheld_dir} ${arch}
                     $<TARGET_FILE:scripted_game> ${CMAKE_BINARY_DIR})
    set_tests_properties(handheld_matches_x86_${arch} PROPERTIES LABELS handheld
                         SKIP_RETURN_CODE 77 TIMEOUT 600 FIXTURES_REQUIRED handheld)
    add_test(NAME handheld_device_${arch}
             COMMAND sh ${handheld_script} device ${CMAKE_SOURCE_DIR} ${handheld_dir} ${arch})
    set_tests_properties(handheld_device_${arch} PROPERTIES LABELS handheld SKIP_RETURN_CODE 77
                         TIMEOUT 600 FIXTURES_REQUIRED handheld)
endforeach()
foreach(check IN ITEMS conventions glibc)
    add_test(NAME handheld_${check}
             COMMAND sh ${handheld_script} ${check} ${CMAKE_SOURCE_DIR} ${handheld_dir})
    set_tests_properties(handheld_${check} PROPERTIES LABELS handheld SKIP_RETURN_CODE 77
                         TIMEOUT 600 FIXTURES_REQUIRED handheld)
endforeach()
add_test(NAME handheld_launch_script
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/handheld_launch.sh probe
                 ${CMAKE_SOURCE_DIR}/dist/handheld/Crossings.sh ${CMAKE_BINARY_DIR}/handheld-launch)
# Ten cases, each of which may wait its 30 s for a line that never comes: time to say which.
set_tests_properties(handheld_launch_script PROPERTIES LABELS handheld TIMEOUT 600)
# The emulated handheld of tests/handheld_vm: its kernel, initramfs and firmware, made once into
# handheld-vm/ of the build directory; the port's zip played on it through its pad at two screen
# sizes; and the launch script on its Debian 12 root under qemu-aarch64 with Mesa's software
# driver drawing through X.
set(handheld_vm_dir ${CMAKE_BINARY_DIR}/handheld-vm)
add_test(NAME handheld_vm_images
         COMMAND sh ${handheld_script} vm-images ${CMAKE_SOURCE_DIR} ${handheld_vm_dir})
set_tests_properties(handheld_vm_images PROPERTIES LABELS handheld SKIP_RETURN_CODE 77
                     TIMEOUT 1800 FIXTURES_SETUP handheld_vm)
foreach(size IN ITEMS 640x480 720x720)
    add_test(NAME handheld_vm_${size}
             COMMAND sh ${handheld_script} vm ${CMAKE_SOURCE_DIR} ${handheld_dir} ${handheld_vm_dir}
                     ${size})
    # The machine's two cores are two threads of qemu.
    set_tests_properties(handheld_vm_${size} PROPERTIES LABELS handheld SKIP_RETURN_CODE 77
                         TIMEOUT 1800 PROCESSORS 2 FIXTURES_REQUIRED "handheld;handheld_vm")
endforeach()
add_test(NAME handheld_mesa
         COMMAND sh ${handheld_script} mesa ${CMAKE_SOURCE_DIR} ${handheld_dir} ${handheld_vm_dir})
set_tests_properties(handheld_mesa PROPERTIES LABELS handheld SKIP_RETURN_CODE 77 TIMEOUT 900
                     FIXTURES_REQUIRED "handheld;handheld_vm")
