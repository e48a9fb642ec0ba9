# Helpers that give every module and test executable the same flags.

# Flags of our own code: warnings, sanitizers, and no FMA contraction so that money arithmetic
# gives the same result as the server's.
function(velloran_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -ffp-contract=off)
  # GCC 12 reports -Wrestrict inside the standard library's string code of optimised builds where
  # no overlap can happen (a false positive of that release only); other compilers keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VELLORAN_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VELLORAN_SANITIZERS)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# velloran_platform_module(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Adds the library pf_<name> with the alias pf::<name>. Headers are included as
# "platform/<name>/Header.h".
function(velloran_platform_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(pf_${name} ${ARG_SOURCES})
  add_library(pf::${name} ALIAS pf_${name})
  target_include_directories(pf_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(pf_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  velloran_target_defaults(pf_${name})
endfunction()

# What every test process runs with: the sanitizers' settings and SDL's headless drivers.
set(VELLORAN_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "SDL_VIDEODRIVER=offscreen"
    "SDL_AUDIODRIVER=dummy")

# velloran_add_test(<name> SOURCES ... [DEPS ...] [LABELS ...])
# One GoogleTest executable, registered as one test per suite: a suite's cases run in one process,
# and the suites run side by side. (Starting the sanitizer build costs far more than most cases,
# so a process per case spent most of the suite's time starting processes.) The suites are listed
# when ctest runs them, from the built executable.
function(velloran_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  velloran_target_defaults(${name})
  # A position-dependent test executable: the sanitizers' per-check records would otherwise need
  # millions of relocations, applied at the start of every test process.
  target_link_options(${name} PRIVATE -no-pie)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TEST_EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
set(TEST_LIST_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(TEST_INCLUDE_FILE [==[${include_file}]==])
set(TEST_CMAKE [==[${CMAKE_COMMAND}]==])
set(TEST_LABELS [==[${ARG_LABELS}]==])
set(TEST_ENVIRONMENT [==[${VELLORAN_TEST_ENVIRONMENT}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/VelloranTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# velloran_add_help_test(<target> <word>)
# The executable answers --help with its usage (a text that holds <word>) and exits 0.
function(velloran_add_help_test target word)
  add_test(NAME help.${target}
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/help/answers_help.sh" $<TARGET_FILE:${target}> "${word}")
  set_tests_properties(help.${target} PROPERTIES ENVIRONMENT "${VELLORAN_TEST_ENVIRONMENT}")
endfunction()

# velloran_add_benchmark(<name> SOURCES ... [DEPS ...])
function(velloran_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  velloran_target_defaults(${name})
  if(VELLORAN_BUILD_TESTS)
    velloran_add_help_test(${name} "benchmark_filter")
  endif()
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt, so that a new
# module needs no edit of its parent. Targets resolve at generate time, so the order is free.
function(velloran_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
