# Removes what `cmake --install BUILD --prefix PREFIX` puts in place, under
# $DESTDIR when it is set:
#
#   cmake -DTOLV_BUILD=build/release -DTOLV_PREFIX=/usr/local -P cmake/TolvUninstall.cmake
#
# The list of files comes from installing the same tree into a scratch
# directory, so it is what the install rules say now, whichever install
# came before. The documentation directory goes too once it is empty; the
# shared directories (bin, share/man/man1) stay.
if(NOT TOLV_BUILD OR NOT TOLV_PREFIX)
  message(FATAL_ERROR "usage: cmake -DTOLV_BUILD=DIR -DTOLV_PREFIX=PREFIX -P TolvUninstall.cmake")
endif()
get_filename_component(TOLV_BUILD "${TOLV_BUILD}" ABSOLUTE)
string(RANDOM LENGTH 12 tag)
set(scratch "${TOLV_BUILD}/uninstall-${tag}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${scratch}"
                        ${CMAKE_COMMAND} --install "${TOLV_BUILD}" --prefix "${TOLV_PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${scratch}")
  message(FATAL_ERROR "uninstall: cannot list what ${TOLV_BUILD} installs (is it built?)")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${scratch}" "${scratch}/*")
file(REMOVE_RECURSE "${scratch}")
set(dirs "")
foreach(f ${installed})
  set(target "$ENV{DESTDIR}/${f}")
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    message(STATUS "Removing ${target}")
    file(REMOVE "${target}")
  endif()
  get_filename_component(dir "${target}" DIRECTORY)
  list(APPEND dirs "${dir}")
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(dir ${dirs})
  get_filename_component(name "${dir}" NAME)
  file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  if(name STREQUAL "tolv" AND IS_DIRECTORY "${dir}" AND NOT left)
    message(STATUS "Removing ${dir}/")
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
