# The desktop install test: cmake --install into a DESTDIR, then the installed crossings command
# started from elsewhere under the dummy drivers (label install).
add_test(NAME install_run
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install_run.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/install-test)
set(CROSSINGS_INSTALL_TEST_ENV
    CROSSINGS_BINDIR=${CROSSINGS_INSTALL_BINDIR}
    CROSSINGS_PROGRAMDIR=${CROSSINGS_INSTALL_PROGRAMDIR}
    CROSSINGS_DATADIR=${CROSSINGS_INSTALL_DATADIR}
    CROSSINGS_SHAREDIR=${CMAKE_INSTALL_DATADIR}
    CROSSINGS_MANDIR=${CMAKE_INSTALL_MANDIR})
set_tests_properties(install_run PROPERTIES LABELS install TIMEOUT 120
                                            ENVIRONMENT "${CROSSINGS_INSTALL_TEST_ENV}")
