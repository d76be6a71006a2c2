# What `cmake --install` puts in place: the program, the replay tool, their
# manual pages and the documents, under the GNU directory layout.
install(TARGETS tolv tolv-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
