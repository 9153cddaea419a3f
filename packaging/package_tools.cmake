# Read by cpack before it makes a package. The package's Depends are what
# dpkg-shlibdeps finds the two programs linked against; CPack without it
# only warns and writes a package that names none of its libraries, which
# then installs on a station without them. So the package is not made.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
  find_program(EXAM_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT EXAM_DPKG_SHLIBDEPS)
    message(FATAL_ERROR
      "dpkg-shlibdeps is not installed (it comes with dpkg-dev): without it the package's "
      "Depends would name none of the libraries the programs need. Install dpkg-dev "
      "(scripts/deps.sh lists it) and make the package again.")
  endif()
endif()
