# One static library per source folder, named tolv_<folder>, with an include
# root that holds only that folder's headers.
#
#   tolv_module(tolv_model DIR model PUBLIC tolv_program PRIVATE tolv_fs)
#
# The folder's headers are linked (symbolic links, so edits show at once) into
# ${CMAKE_BINARY_DIR}/include/<target>/<folder>/, and that root is the
# library's PUBLIC include directory. A source file therefore sees its own
# module's headers and those of the modules it links (PUBLIC ones pass on to
# the users of the module, PRIVATE ones do not); including any other module's
# header fails to compile. Sources and headers are globbed, so new files need
# no edit here.

set(TOLV_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set_property(GLOBAL PROPERTY TOLV_MODULE_ROOTS "")

function(tolv_stage_headers target dir)
  set(root ${TOLV_INCLUDE_ROOT}/${target})
  # Start clean so that a removed or renamed header leaves no stale link.
  file(REMOVE_RECURSE ${root})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src/${dir}
       ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
  foreach(h ${headers})
    get_filename_component(sub ${h} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${dir}/${sub})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir}/${h} ${root}/${dir}/${h} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  set_property(GLOBAL APPEND PROPERTY TOLV_MODULE_ROOTS ${root})
endfunction()

function(tolv_module target)
  cmake_parse_arguments(M "" "DIR" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${M_DIR}/*.cpp)
  add_library(${target} STATIC ${srcs})
  tolv_stage_headers(${target} ${M_DIR})
  target_include_directories(${target} PUBLIC ${TOLV_INCLUDE_ROOT}/${target})
  target_link_libraries(${target} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
endfunction()

# Every module's include root: for tests and benchmarks, which reach across
# the layers to set up their fixtures.
function(tolv_all_module_roots out)
  get_property(roots GLOBAL PROPERTY TOLV_MODULE_ROOTS)
  set(${out} ${roots} PARENT_SCOPE)
endfunction()
