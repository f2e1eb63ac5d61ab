# Shared rules for every library of the tree.
#
# quenlo_engine_library(<name> [DEPS ...])
#   A static library made of every .cpp below the current folder, except the
#   folders tests/, bench/, fuzz/, ui/, qt/ and testing/. Headers sit beside
#   their sources; the library's folder (and the tree root) are on its include
#   path so that users write #include "Sub/Header.h".
#
# quenlo_add_tests(<library> [DEPS ...])
#   One test program per tests/*.cpp, labelled with the library's folder name.
#
#   Files named *HostileTests.cpp feed hostile input to parsers; in the
#   sanitizer tree (QUENLO_SANITIZE) only they are built, labelled `hostile`.
#
# quenlo_add_fuzzers(<library>)
#   One libFuzzer program per fuzz/*.cpp, built only in the sanitizer tree and
#   run for QUENLO_FUZZ_SECONDS under the label `fuzz`. Seeds, if any, live in
#   fuzz/corpus/<stem>/.
#
# quenlo_add_benchmarks(<library>)
#   One Google Benchmark program per bench/*.cpp (only with QUENLO_BUILD_BENCH).

set(QUENLO_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "MESA_SHADER_CACHE_DISABLE=true")

function(quenlo_collect_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(kept "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel "${dir}" "${f}")
    if(NOT rel MATCHES "(^|/)(tests|bench|fuzz|ui|qt|testing)/")
      list(APPEND kept "${f}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

function(quenlo_engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  quenlo_collect_sources(srcs "${CMAKE_CURRENT_SOURCE_DIR}")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}")
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

function(quenlo_add_tests library)
  if(NOT QUENLO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(label "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  file(GLOB support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp")
  foreach(t IN LISTS tests)
    get_filename_component(stem "${t}" NAME_WE)
    set(exe "${label}_${stem}")
    set(test_label "${label}")
    if(QUENLO_SANITIZE)
      if(NOT stem MATCHES "HostileTests$")
        continue()
      endif()
      set(test_label "hostile")
      add_dependencies(hostile_tests ${exe})
    endif()
    add_executable(${exe} "${t}" ${support})
    target_include_directories(${exe} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_link_libraries(${exe} PRIVATE ${library} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      QUENLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUENLO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${test_label}" ENVIRONMENT "${QUENLO_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

function(quenlo_add_fuzzers library)
  if(NOT QUENLO_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_filename_component(label "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp")
  foreach(f IN LISTS fuzzers)
    get_filename_component(stem "${f}" NAME_WE)
    set(exe "fuzz_${label}_${stem}")
    add_executable(${exe} "${f}")
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${exe} PRIVATE ${library})
    add_dependencies(fuzzers ${exe})
    # libFuzzer adds what it finds to the first corpus folder: keep that one
    # in the build tree so the seeds in the source tree stay untouched.
    set(work "${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${stem}")
    file(MAKE_DIRECTORY "${work}")
    set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem}")
    set(corpus "${work}")
    if(EXISTS "${seeds}")
      list(APPEND corpus "${seeds}")
    endif()
    add_test(NAME ${exe}
      COMMAND ${exe} -max_total_time=${QUENLO_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus})
    set_tests_properties(${exe} PROPERTIES LABELS "fuzz" ENVIRONMENT "${QUENLO_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

function(quenlo_add_benchmarks library)
  if(NOT QUENLO_BUILD_BENCH OR QUENLO_SANITIZE)
    return()
  endif()
  get_filename_component(label "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
  foreach(b IN LISTS benches)
    get_filename_component(stem "${b}" NAME_WE)
    set(exe "bench_${label}_${stem}")
    add_executable(${exe} "${b}")
    target_link_libraries(${exe} PRIVATE ${library} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  endforeach()
endfunction()
