# What `cmake --install` puts in place: the program, the replay tool, their
# manual pages and the documents, under the GNU directory layout.
install(TARGETS tolv tolv-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (`cmake --install --strip`, and the packages) also drops
# the compiler's notes, which the program never reads.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program tolv tolv-replay)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      endforeach()
    endif()")
endif()

# Manual pages go out compressed, as distributions keep them.
find_program(TOLV_GZIP gzip)
foreach(page tolv.1 tolv-replay.1)
  set(src ${CMAKE_SOURCE_DIR}/doc/${page})
  if(TOLV_GZIP)
    set(out ${CMAKE_BINARY_DIR}/doc/${page}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${CMAKE_BINARY_DIR}/doc/${page}
      COMMAND ${TOLV_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/doc/${page}
      DEPENDS ${src} VERBATIM)
    list(APPEND tolv_man_pages ${out})
  else()
    list(APPEND tolv_man_pages ${src})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${tolv_man_pages})
install(FILES ${tolv_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documents: the README, the licence as a machine-readable copyright
# file, and the changelog (compressed, as the manual pages are).
set(TOLV_PACKAGE_CONTACT "The TOLV developers <maintainers@tolv.example.org>" CACHE STRING
    "Maintainer named in the packages and their changelog")
# Trees configured by earlier versions cached a placeholder no mail reaches.
if(TOLV_PACKAGE_CONTACT MATCHES "@localhost>?$")
  set_property(CACHE TOLV_PACKAGE_CONTACT PROPERTY VALUE "The TOLV developers <maintainers@tolv.example.org>")
endif()
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE tolv_copyright REGEX "^Copyright")
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" TOLV_COPYRIGHT "${tolv_copyright}")
file(READ ${CMAKE_SOURCE_DIR}/LICENSE tolv_license)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" tolv_license "${tolv_license}")
string(STRIP "${tolv_license}" tolv_license)
string(REGEX REPLACE "\n\n" "\n.\n" tolv_license "${tolv_license}")
string(REPLACE "\n" "\n " TOLV_LICENSE_TEXT " ${tolv_license}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog.in @ONLY)
if(TOLV_GZIP)
  set(tolv_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${tolv_changelog}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog
    COMMAND ${TOLV_GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/doc/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.in VERBATIM)
else()
  set(tolv_changelog ${CMAKE_BINARY_DIR}/doc/changelog)
  configure_file(${CMAKE_BINARY_DIR}/doc/changelog.in ${tolv_changelog} COPYONLY)
endif()
add_custom_target(changelog ALL DEPENDS ${tolv_changelog})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${tolv_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `make uninstall` (or the uninstall target) removes what the install put in
# place; see cmake/TolvUninstall.cmake.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DTOLV_BUILD=${CMAKE_BINARY_DIR} -DTOLV_PREFIX=${CMAKE_INSTALL_PREFIX}
          -P ${CMAKE_SOURCE_DIR}/cmake/TolvUninstall.cmake
  VERBATIM)
