# The install tests (label install): cmake --install into a DESTDIR, then the installed crossings
# command started from elsewhere under the dummy drivers; and the Debian package.
add_test(NAME install_run
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install_run.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/install-test)
set(CROSSINGS_INSTALL_TEST_ENV
    CROSSINGS_BINDIR=${CROSSINGS_INSTALL_BINDIR}
    CROSSINGS_PROGRAMDIR=${CROSSINGS_INSTALL_PROGRAMDIR}
    CROSSINGS_DATADIR=${CROSSINGS_INSTALL_DATADIR}
    CROSSINGS_SHAREDIR=${CMAKE_INSTALL_DATADIR}
    CROSSINGS_MANDIR=${CMAKE_INSTALL_MANDIR}
    CROSSINGS_SDL12COMPAT_DIR=${CROSSINGS_SDL12COMPAT_DIR})
set_tests_properties(install_run PROPERTIES LABELS install TIMEOUT 120
                                            ENVIRONMENT "${CROSSINGS_INSTALL_TEST_ENV}")

# The Debian package: built by scripts/package, checked with lintian and dpkg-deb, unpacked and
# started; as root also installed with apt-get, played to the menu and out, and purged (skipped
# when not root, after the rest).
add_test(NAME package_run
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package_run.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/package-test ${PROJECT_VERSION} ${CROSSINGS_E2E_PYTHON})
# It builds one file at a time (CROSSINGS_BUILD_JOBS), and as root it installs and purges a
# package on the system, which no other test may do at the same time.
set_tests_properties(package_run PROPERTIES LABELS install TIMEOUT 900 SKIP_RETURN_CODE 77
    RESOURCE_LOCK system_packages
    ENVIRONMENT "CROSSINGS_SDL12COMPAT_DIR=${CROSSINGS_SDL12COMPAT_DIR};CROSSINGS_BUILD_JOBS=1")
