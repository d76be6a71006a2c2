# `make package` (cpack): a Debian package of what the install rules put in
# place, and a tarball of the same tree.
set(CPACK_PACKAGE_NAME tolv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "TOLV shows one directory at a time as a framed list with sizes, dates and a\n"
       "one-line description per entry, kept in a small log file in the directory.\n"
       "It marks, copies, moves, deletes, sorts, views and prints files, edits the\n"
       "descriptions, runs programs, searches a drive and draws its tree.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CONTACT ${TOLV_PACKAGE_CONTACT})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies come from the binaries themselves (CPack runs
# dpkg-shlibdeps on the files that `file` calls ELF) when those tools are
# present; otherwise they are named here.
find_program(TOLV_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(TOLV_FILE file)
if(TOLV_DPKG_SHLIBDEPS AND TOLV_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  if(TOLV_HAVE_STATIC_LIBSTDCXX AND NOT TOLV_SANITIZE AND NOT TOLV_FUZZ)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libtinfo6")  # the C++ library is linked in
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libtinfo6, libstdc++6, libgcc-s1")
  endif()
endif()
# lpr, where printing goes by default.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd")

include(CPack)
