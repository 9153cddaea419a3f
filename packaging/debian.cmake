# `cpack` in a build tree configured with CMAKE_BUILD_TYPE=Release makes
# exam-station_<version>_<arch>.deb: what `cmake --install` installs, under
# /usr, with Depends computed by dpkg-shlibdeps from the two programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME exam-station)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "exam-station developers <exam-station@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal examination station and its teacher's tool")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A student picks a test, types surname and study group and answers five questions\n\
drawn at random from a question bank, each against a 40-second countdown; the mark\n\
is appended to student.rez and the station locks until a supervisor types a code.\n\
examctl builds and checks the question banks, reads the results and sets the\n\
station's lock codes; `examctl lab init` prepares a lab's shared directory.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
