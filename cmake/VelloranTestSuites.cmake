# Run by ctest before the tests (see velloran_add_test): lists the cases of a GoogleTest executable
# and registers one test per suite, which runs the suite's cases in one process. The list is made
# again only when the executable is newer than it.
#
# Expects TEST_EXECUTABLE, TEST_LIST_FILE (the registrations written), TEST_LABELS and
# TEST_ENVIRONMENT (lists) and TEST_CMAKE (the cmake to run it with), set by the file that
# includes this one.

if(NOT EXISTS "${TEST_EXECUTABLE}")
  # Not built: one test that says so, in place of the suites.
  add_test("${TEST_EXECUTABLE}_NOT_BUILT" "${TEST_EXECUTABLE}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${TEST_LIST_FILE}" OR "${TEST_EXECUTABLE}" IS_NEWER_THAN "${TEST_LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TEST_LIST_FILE}"
   OR "${TEST_INCLUDE_FILE}" IS_NEWER_THAN "${TEST_LIST_FILE}")
  execute_process(COMMAND "${TEST_CMAKE}" -E env ${TEST_ENVIRONMENT} "${TEST_EXECUTABLE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
                  TIMEOUT 60)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${listed}):\n${listing}\n${listing_errors}")
  endif()
  # Suites are the lines that do not start with a space: "Suite." or "Prefix/Suite/0.  # TypeParam = ...".
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(registrations "")
  foreach(suite IN LISTS suites)
    string(APPEND registrations
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]"
      " LABELS [==[${TEST_LABELS}]==])\n")
  endforeach()
  file(WRITE "${TEST_LIST_FILE}" "${registrations}")
endif()

include("${TEST_LIST_FILE}")
