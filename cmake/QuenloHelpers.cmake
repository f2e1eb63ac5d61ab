# Shared rules for every library of the tree.
#
# quenlo_engine_library(<name> [DEPS ...])
#   A static library made of every .cpp below the current folder, except the
#   folders tests/, bench/, fuzz/, ui/, qt/, testing/ and tools/ (build-time
#   programs). Headers sit beside
#   their sources; the library's folder (and the tree root) are on its include
#   path so that users write #include "Sub/Header.h".
#
# quenlo_add_tests(<library> [DEPS ...] [SOURCES ...] [INCLUDES ...]
#                  [LABEL <label>] [PREFIX <prefix>])
#   One test program, <prefix>_Tests, made of every tests/*.cpp (plus
#   tests/support/*.cpp and SOURCES), with tests/ and INCLUDES on its include
#   path. Each GoogleTest test is its own CTest test, named Suite.Test and
#   labelled with the library's folder name (or LABEL). PREFIX defaults to
#   that label.
#
#   Files named *HostileTests.cpp feed hostile input to parsers; in the
#   sanitizer tree (QUENLO_SANITIZE) only they are built, into
#   <prefix>_HostileTests, labelled `hostile`.
#
# quenlo_add_fuzzers(<library>)
#   One libFuzzer program per fuzz/*.cpp, built only in the sanitizer tree and
#   run under the label `fuzz` for QUENLO_FUZZ_SECONDS, or for
#   QUENLO_FUZZ_SECONDS_LATER once it has a kept corpus (per user, below
#   QUENLO_FUZZ_CORPUS). Seeds, if any, live in fuzz/corpus/<stem>/.
#
# quenlo_add_benchmarks(<library>)
#   One Google Benchmark program per bench/*.cpp (only with QUENLO_BUILD_BENCH).
#
# quenlo_precompile_common_headers()
#   Called once, at the end of the top CMakeLists.txt. C++ targets get a
#   precompiled header of the common standard headers, plus GoogleTest for
#   programs linking it. Under g++ the targets compiled alike (libraries,
#   programs, test programs, each with the same macros of their own) share
#   one header, compiled by the first of them; clang (the sanitizer tree)
#   gets none. A target that has precompiled headers of its own, or sets the
#   property QUENLO_NO_PCH, is left alone.
#
# quenlo_test_program(<target>)
#   Marks a test program made outside quenlo_add_tests: it is compiled at
#   QUENLO_TEST_OPTIMIZATION (-O0) in optimised builds and shares the test
#   programs' precompiled header.
#
# Unity builds (CMAKE_UNITY_BUILD, set in the top CMakeLists.txt) compile the
# sources of every library and program in batches, test programs included
# (most of a test file's compile time goes to code that its neighbours
# instantiate too: GoogleTest, the library's templates). Names at file scope of one .cpp (in an
# anonymous namespace or static) are therefore seen by the next files of its
# batch: give them names particular to the file, never put `using namespace`
# at file scope, and #undef local macros at the end of the file. A file that
# still cannot share a batch opts out:
#   set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# (files with their own COMPILE_DEFINITIONS, COMPILE_OPTIONS or
# INCLUDE_DIRECTORIES are kept out of batches by CMake itself).

# Tests that need a real X server start their own with QUENLO_XVFB_RUN,
# which lets the server choose a free display (parallel tests never share one).
set(QUENLO_XVFB_RUN "${PROJECT_SOURCE_DIR}/scripts/with-xvfb")
set(QUENLO_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "SDL_AUDIODRIVER=dummy"
  "MESA_SHADER_CACHE_DISABLE=true")

# quenlo_qt_test_without_folders(): called after find_package(Qt6 ... Test).
# Qt's test library gives every target that links it the target's source and
# build folders as macros (for QFINDTESTDATA, which the tests do not use):
# absolute paths that make each clone's objects differ, so that ccache could
# not serve one clone from another's cache.
function(quenlo_qt_test_without_folders)
  if(TARGET Qt6::Test)
    get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_")
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS "${definitions}")
  endif()
endfunction()

function(quenlo_collect_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(kept "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel "${dir}" "${f}")
    if(NOT rel MATCHES "(^|/)(tests|bench|fuzz|ui|qt|testing|tools)/")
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

# quenlo_test_program(<target>): marks <target> as a test program. In an
# optimised build it is compiled at QUENLO_TEST_OPTIMIZATION rather than the
# build type's level: most of a test file's compile time went to -O3's
# optimisation of code that runs once, while the libraries under test keep
# the build type's level. Test programs also share one precompiled header
# (see quenlo_precompile_common_headers).
function(quenlo_test_program target)
  set_property(TARGET ${target} PROPERTY QUENLO_TEST_PROGRAM ON)
  if(QUENLO_TEST_OPTIMIZATION AND NOT QUENLO_SANITIZE)
    target_compile_options(${target} PRIVATE
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${QUENLO_TEST_OPTIMIZATION}>")
  endif()
endfunction()

# quenlo_test_paths(<target> [PROGRAM <program target>]): gives a test program
# TestPaths.h: TestSourceDir() (the tree's root), TestDataDir() (the tests/data
# folder beside the calling CMakeLists.txt) and TestProgramPath() (PROGRAM's
# executable, or empty). The paths are stored relative to the test program
# and resolved when it runs, so that its objects are the same in every clone
# of the tree and ccache serves a second clone from the first one's cache.
function(quenlo_test_paths target)
  cmake_parse_arguments(ARG "" "PROGRAM" "" ${ARGN})
  set(header_dir "${CMAKE_BINARY_DIR}/quenlo-test-paths")
  if(NOT EXISTS "${header_dir}/TestPaths.h")
    file(WRITE "${header_dir}/TestPaths.h" [=[
#pragma once
// Where a test program finds the source tree, its test data and the program
// it starts; made by quenlo_test_paths (cmake/QuenloHelpers.cmake).
#include <string>

std::string TestSourceDir();
std::string TestDataDir();
std::string TestProgramPath();
]=])
  endif()
  set(self_dir "$<TARGET_FILE_DIR:${target}>")
  set(source "$<PATH:RELATIVE_PATH,${PROJECT_SOURCE_DIR},${self_dir}>")
  set(data "$<PATH:RELATIVE_PATH,${CMAKE_CURRENT_SOURCE_DIR}/tests/data,${self_dir}>")
  set(program "")
  if(ARG_PROGRAM)
    set(program "$<PATH:RELATIVE_PATH,$<TARGET_FILE:${ARG_PROGRAM}>,${self_dir}>")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_TestPaths.cpp")
  string(CONCAT content [=[
// Made by quenlo_test_paths (cmake/QuenloHelpers.cmake).
#include "TestPaths.h"

#include <filesystem>
#include <system_error>

namespace {

std::string QuenloTestPathFromSelf(const char* relative)
{
    if (relative[0] == '\0')
        return {};
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string path = (self.parent_path() / relative).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string TestSourceDir() { return QuenloTestPathFromSelf("]=] "${source}" [=["); }
std::string TestDataDir() { return QuenloTestPathFromSelf("]=] "${data}" [=["); }
std::string TestProgramPath() { return QuenloTestPathFromSelf("]=] "${program}" [=["); }
]=])
  file(GENERATE OUTPUT "${out}" CONTENT "${content}")
  target_sources(${target} PRIVATE "${out}")
  set_source_files_properties("${out}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${target} PRIVATE "${header_dir}")
endfunction()

function(quenlo_add_tests library)
  if(NOT QUENLO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;PREFIX" "DEPS;STANDINS;SOURCES;INCLUDES" ${ARGN})
  get_filename_component(label "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  if(ARG_LABEL)
    set(label "${ARG_LABEL}")
  endif()
  set(prefix "${label}")
  if(ARG_PREFIX)
    set(prefix "${ARG_PREFIX}")
  endif()
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  file(GLOB support CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp")
  set(exe "${prefix}_Tests")
  set(test_label "${label}")
  if(QUENLO_SANITIZE)
    list(FILTER tests INCLUDE REGEX "HostileTests\\.cpp$")
    set(exe "${prefix}_HostileTests")
    set(test_label "hostile")
  endif()
  if(NOT tests)
    return()
  endif()
  # One program per library: one link instead of one per file.
  add_executable(${exe} ${tests} ${support} ${ARG_SOURCES})
  quenlo_test_program(${exe})
  target_include_directories(${exe} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests" ${ARG_INCLUDES})
  # STANDINS (the platform layer's stand-ins) are taken whole: the libraries
  # that call them (the foundation's progress window, say) come after them on
  # the link line, and which of them a program needs depends on what its
  # batches happen to pull in.
  set(deps ${ARG_DEPS})
  foreach(dep IN LISTS ARG_STANDINS)
    list(APPEND deps "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endforeach()
  target_link_libraries(${exe} PRIVATE ${library} ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  quenlo_test_paths(${exe})
  if(QUENLO_SANITIZE)
    add_dependencies(hostile_tests ${exe})
  endif()
  list(LENGTH tests files)
  math(EXPR shards "(${files} + ${QUENLO_TEST_FILES_PER_SHARD} - 1) / ${QUENLO_TEST_FILES_PER_SHARD}")
  quenlo_register_tests(${exe} LABEL "${test_label}" SHARDS ${shards})
endfunction()

# quenlo_register_tests(<program> LABEL <label> [SHARDS <n>]
#                       [ENVIRONMENT <var=value>...] [SERIAL <regex>])
#   Registers a GoogleTest program with CTest. The program runs whole, split
#   into <n> shards run side by side (GoogleTest's own sharding), so that
#   every test also passes beside the others of its program and a suite of
#   two thousand tests costs tens of process starts, not thousands. SHARDS 0
#   (or -DQUENLO_TEST_EACH=ON) makes each test its own CTest test, for
#   programs whose tests are long (a whole program session each) or to rerun
#   one test by name with ctest -R. With SHARDS 0, the tests whose names
#   match SERIAL run alone (a measure of timing that other tests beside it
#   would spoil).
function(quenlo_register_tests exe)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS;SERIAL" "ENVIRONMENT" ${ARGN})
  set(environment ${QUENLO_TEST_ENVIRONMENT})
  if(ARG_ENVIRONMENT)
    set(environment ${ARG_ENVIRONMENT})
  endif()
  set(shards 1)
  if(DEFINED ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  if(QUENLO_TEST_EACH OR shards EQUAL 0)
    # Listing the tests of a sanitized program on a loaded two-core machine
    # can take longer than the default five seconds.
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_LIST ${exe}_TESTS
      PROPERTIES LABELS "${ARG_LABEL}")
    # The discovery flattens a list given in its properties (only the first
    # variable would arrive): the environment is set by a script of its own,
    # which CTest runs once the discovered tests are known.
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${exe}_environment.cmake")
    file(WRITE "${script}" "if(${exe}_TESTS)\n"
      "  set_tests_properties(\${${exe}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
      "  foreach(test IN LISTS ${exe}_TESTS)\n"
      "    if(NOT [==[${ARG_SERIAL}]==] STREQUAL \"\" AND test MATCHES [==[${ARG_SERIAL}]==])\n"
      "      set_tests_properties(\${test} PROPERTIES RUN_SERIAL TRUE)\n"
      "    endif()\n"
      "  endforeach()\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
    return()
  endif()
  if(shards LESS 2)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${environment}")
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${exe}.${i} COMMAND ${exe})
    set_tests_properties(${exe}.${i} PROPERTIES LABELS "${ARG_LABEL}"
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

# quenlo_add_fuzzers(<library> [DEPS <target>...]): DEPS are what a fuzz
# target needs besides its library, such as the platform layer's stand-ins
# for a library that calls the window system.
function(quenlo_add_fuzzers library)
  if(NOT QUENLO_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(label "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp")
  foreach(f IN LISTS fuzzers)
    get_filename_component(stem "${f}" NAME_WE)
    set(exe "fuzz_${label}_${stem}")
    add_executable(${exe} "${f}")
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    # The stand-ins are taken whole: the libraries that call them (the
    # foundation's progress window, say) come after them on the link line.
    set(whole_deps "")
    foreach(dep IN LISTS ARG_DEPS)
      list(APPEND whole_deps "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    endforeach()
    # Readers of files get their files a scratch folder (ScratchFolder.h).
    target_link_libraries(${exe} PRIVATE ${library} ${whole_deps} ScratchFolder)
    # The template library's node icons call the window system's images from
    # deep in the document model, and a fuzzer links no window system: the
    # recording images close the link (the stand-ins bring them already).
    if(NOT "NSWrappersTesting" IN_LIST ARG_DEPS)
      target_sources(${exe} PRIVATE $<TARGET_OBJECTS:RecordingImages>)
    endif()
    add_dependencies(fuzzers ${exe})
    # libFuzzer adds what it finds to the first corpus folder: that one is
    # kept per user (QUENLO_FUZZ_CORPUS), so the seeds in the source tree
    # stay untouched and the next run, in any clone, goes on from it.
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(work "${QUENLO_FUZZ_CORPUS}/${rel}/${stem}")
    set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem}")
    set(more "")
    if(EXISTS "${seeds}")
      set(more "${seeds}")
    endif()
    add_test(NAME ${exe}
      COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.sh" $<TARGET_FILE:${exe}>
        ${QUENLO_FUZZ_SECONDS} ${QUENLO_FUZZ_SECONDS_LATER} "${work}" ${more})
    # Scratch folders in memory, where the flushes of every file written
    # cost nothing (scripts/fuzz does the same).
    set(environment ${QUENLO_TEST_ENVIRONMENT})
    if(IS_DIRECTORY /dev/shm)
      list(APPEND environment "TMPDIR=/dev/shm")
    endif()
    set_tests_properties(${exe} PROPERTIES LABELS "fuzz" ENVIRONMENT "${environment}")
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

# quenlo_unity_batches(): called once, at the end of the top CMakeLists.txt,
# before quenlo_precompile_common_headers. Writes the unity batches of every
# target that has UNITY_BUILD on, as CMake would (its sources in order, in
# batches of UNITY_BUILD_BATCH_SIZE, leaving out the files CMake leaves out),
# but each batch names its sources by a path relative to the batch itself.
# CMake's own batches name them by absolute path, so the batch of one clone
# differed from the same batch of another and ccache could only serve it
# after running the preprocessor; with relative paths a second clone gets
# direct hits.
function(quenlo_unity_batches)
  if(NOT QUENLO_UNITY_BUILD)
    return()
  endif()
  quenlo_targets_below(targets "${PROJECT_SOURCE_DIR}")
  set(batching "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(unity ${t} UNITY_BUILD)
    if(unity)
      list(APPEND batching ${t})
    else()
      # A batched source is a header to its whole folder: a target of the
      # folder that compiles it on its own must keep it a source.
      quenlo_absolute_sources(srcs ${t})
      set_source_files_properties(${srcs} TARGET_DIRECTORY ${t} PROPERTIES QUENLO_UNITY_KEEP ON)
    endif()
  endforeach()
  foreach(t IN LISTS batching)
    quenlo_unity_batches_of(${t})
  endforeach()
endfunction()

# The sources of <target> by absolute path (source properties are looked up
# by it: a relative path would be taken relative to the top folder, not the
# target's).
function(quenlo_absolute_sources out target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(absolute "")
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\$<")
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${source_dir}" NORMALIZE)
    endif()
    list(APPEND absolute "${src}")
  endforeach()
  set(${out} "${absolute}" PARENT_SCOPE)
endfunction()

# Whether a source of <target> may share a batch: C++, not made at build
# time, and without settings of its own (which CMake keeps out of batches).
function(quenlo_unity_candidate out target src)
  set(${out} FALSE PARENT_SCOPE)
  if(src MATCHES "\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED QUENLO_UNITY_KEEP
                   COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
    get_source_file_property(value "${src}" TARGET_DIRECTORY ${target} ${property})
    if(value)
      return()
    endif()
  endforeach()
  # Header-only files stay out, except those another target's batches made so.
  get_source_file_property(header "${src}" TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
  get_source_file_property(batched "${src}" TARGET_DIRECTORY ${target} QUENLO_UNITY_BATCHED)
  if(header AND NOT batched)
    return()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Even a single source goes into a batch of its own: the same file may be
# batched by another target of its folder, which makes it a header there.
function(quenlo_unity_batches_of target)
  quenlo_absolute_sources(srcs ${target})
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  set(unity_dir "${binary_dir}/${target}_unity")
  set(batched "")
  foreach(src IN LISTS srcs)
    quenlo_unity_candidate(ok ${target} "${src}")
    if(ok)
      list(APPEND batched "${src}")
    endif()
  endforeach()
  list(LENGTH batched count)
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
  if(count EQUAL 0)
    return()
  endif()
  if(NOT size GREATER 0)
    set(size ${count})
  endif()
  set(index 0)
  set(content "")
  set(in_batch 0)
  set(batches "")
  foreach(src IN LISTS batched)
    file(RELATIVE_PATH relative "${unity_dir}" "${src}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL size)
      quenlo_write_unity_batch(batch "${unity_dir}" ${index} "${content}")
      list(APPEND batches "${batch}")
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    quenlo_write_unity_batch(batch "${unity_dir}" ${index} "${content}")
    list(APPEND batches "${batch}")
  endif()
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target}
    PROPERTIES HEADER_FILE_ONLY ON QUENLO_UNITY_BATCHED ON)
  # Batches first, as CMake puts its own: in a library the files kept out of
  # batches (those that call the window system, say) then come last, so the
  # linker does not take one of them only for an inline function that every
  # object of an unoptimised build defines.
  get_target_property(listed ${target} SOURCES)
  set_property(TARGET ${target} PROPERTY SOURCES ${batches} ${listed})
endfunction()

function(quenlo_write_unity_batch out dir index content)
  set(file "${dir}/unity_${index}.cxx")
  file(GENERATE OUTPUT "${file}" CONTENT "/* made by quenlo_unity_batches */\n${content}")
  set(${out} "${file}" PARENT_SCOPE)
endfunction()

# Headers worth precompiling: each costs every file that includes it a parse,
# and most files include most of them.
set(QUENLO_PCH_STD
  <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional> <set>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
set(QUENLO_PCH_GTEST <gtest/gtest.h>)
# Qt's headers are not among them: measured on the Qt side of the tree, a
# header with QtWidgets took twice as long to build as the standard one and
# saved its files nothing (their time goes to code generation, not parsing).

function(quenlo_targets_below out dir)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quenlo_targets_below(more "${sub}")
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Whether <target> links, directly or through other targets, a target whose
# name matches <pattern>.
function(quenlo_links_to out target pattern)
  set(seen "")
  set(queue "${target}")
  while(queue)
    list(POP_FRONT queue t)
    # Checked by name first: a package's imported targets (Qt's) are seen
    # only in the folder that found the package, not here at the top.
    if(t MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(t IN_LIST seen OR NOT TARGET "${t}")
      continue()
    endif()
    list(APPEND seen "${t}")
    get_target_property(type "${t}" TYPE)
    get_target_property(imported "${t}" IMPORTED)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs "${t}" LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endif()
    get_target_property(libs "${t}" INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(quenlo_precompile_common_headers)
  if(NOT QUENLO_PRECOMPILED_HEADERS)
    return()
  endif()
  # Under clang (the sanitizer tree) a precompiled header records its
  # clone's absolute paths and its headers' times, so ccache could not share
  # any file that used one with another clone; and measured on two cores the
  # tree built no faster with them than without.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  # A precompiled header serves only files compiled with the same flags and
  # the same command-line macros (g++ otherwise parses the headers again, and
  # -Winvalid-pch says so): the targets compiled alike share one.
  quenlo_targets_below(targets "${PROJECT_SOURCE_DIR}")
  set(groups "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reused ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(opted_out ${t} QUENLO_NO_PCH)
    if(own OR reused OR opted_out)
      continue()
    endif()
    # A header compiled once pays only when it serves several translation
    # units.
    set(count 0)
    quenlo_absolute_sources(srcs ${t})
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    foreach(src IN LISTS srcs)
      get_source_file_property(header_only "${src}" TARGET_DIRECTORY ${t} HEADER_FILE_ONLY)
      if(NOT header_only)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    set(headers ${QUENLO_PCH_STD})
    quenlo_links_to(uses_gtest ${t} "^GTest::")
    if(uses_gtest)
      list(APPEND headers ${QUENLO_PCH_GTEST})
    endif()
    list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
    list(TRANSFORM headers APPEND ">")
    # Targets of one group are compiled with the same flags: libraries
    # (position-independent code) or programs (position-independent
    # executables), test programs at their own optimisation level, the same
    # macros of their own (a test program's data folder is one) and the same
    # precompiled headers. Whatever links Qt is compiled as
    # position-independent code and with Qt's macros, so it groups apart.
    quenlo_links_to(uses_qt ${t} "^Qt6::")
    set(kind lib)
    if(type STREQUAL "EXECUTABLE")
      set(kind exe)
    endif()
    get_target_property(test ${t} QUENLO_TEST_PROGRAM)
    get_target_property(defs ${t} COMPILE_DEFINITIONS)
    string(MD5 key "${kind} ${test} ${uses_gtest} ${uses_qt} ${defs}")
    if(NOT key IN_LIST groups)
      list(APPEND groups "${key}")
      set(members_${key} "")
      set(count_${key} 0)
      set(headers_${key} "${headers}")
    endif()
    list(APPEND members_${key} ${t})
    math(EXPR count_${key} "${count_${key}} + ${count}")
  endforeach()
  # The first target of a group (the lowest in the dependency order)
  # compiles the header; the others reuse it, even those of a single
  # translation unit.
  foreach(key IN LISTS groups)
    if(count_${key} LESS 2)
      continue()
    endif()
    list(POP_FRONT members_${key} donor)
    target_precompile_headers(${donor} PRIVATE ${headers_${key}})
    foreach(t IN LISTS members_${key})
      set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${donor})
    endforeach()
  endforeach()
endfunction()
