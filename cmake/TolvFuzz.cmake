# libFuzzer targets (TOLV_FUZZ=ON, clang): tests/fuzz/NAME_fuzz.cpp becomes
# the program fuzz_NAME. Each is also a ctest test that runs it briefly from
# its seed corpus in tests/fuzz/corpus/NAME; `make fuzz` runs them longer.
# New inputs never go into the sources.
if(NOT TOLV_FUZZ)
  return()
endif()

set(TOLV_FUZZ_RUNS 20000 CACHE STRING "Inputs each fuzz target tries when ctest runs it")
# The targets that write every input to a file and list it try fewer, so
# that each stays within a few seconds.
set(tolv_fuzz_runs_directory_log 1500)
set(tolv_fuzz_runs_dir_line 3000)
enable_testing()
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(src ${fuzz_sources})
  get_filename_component(base ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${base})
  add_executable(fuzz_${name} ${src})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${TOLV_MODULE_ROOTS})
  target_link_libraries(fuzz_${name} PRIVATE tolv_app tolv_model tolv_search tolv_headless tolv_term)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)

  # The brief run starts from the seeds alone and a fixed seed, so that it
  # tries the same inputs every time.
  set(artifacts ${CMAKE_BINARY_DIR}/fuzz-artifacts)
  file(MAKE_DIRECTORY ${artifacts})
  set(runs ${TOLV_FUZZ_RUNS})
  if(DEFINED tolv_fuzz_runs_${name} AND tolv_fuzz_runs_${name} LESS runs)
    set(runs ${tolv_fuzz_runs_${name}})
  endif()
  add_test(NAME fuzz_${name}
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run_brief.sh $<TARGET_FILE:fuzz_${name}>
                   ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name}
                   -runs=${runs} -max_total_time=30 -max_len=4096 -seed=1
                   -artifact_prefix=${artifacts}/${name}-)
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300)
endforeach()
