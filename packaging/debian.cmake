# `cpack -G DEB` in a configured build tree makes
# exam-station_<version>_<arch>.deb: what `cmake --install` installs, under
# /usr, with Depends computed by dpkg-shlibdeps from the two programs (no
# package without it: package_tools.cmake). The version is the project's.
set(EXAM_MAINTAINER "exam-station developers <exam-station@example.org>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

# A native package's changelog and copyright, as Debian policy asks.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/exam-station)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/packaging/changelog -k
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME exam-station)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${EXAM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal examination station and its teacher's tool")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A student picks a test, types surname and study group and answers five\n\
questions drawn at random from a question bank, each against a 40-second\n\
countdown; the mark is appended to student.rez and the station locks until\n\
a supervisor types a code. examctl builds and checks the question banks,\n\
reads the results, sets the lock codes and prepares a lab's directory.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Refuses to make the package where dpkg-shlibdeps is missing.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_tools.cmake)
set(CPACK_STRIP_FILES ON)
# postinst lists the station in /etc/shells, postrm takes it out again.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/maintainer/postinst
    ${CMAKE_CURRENT_LIST_DIR}/maintainer/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
