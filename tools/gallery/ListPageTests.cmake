# Writes one ctest per gallery page, from `gallery --list` (a page name and a tab before each title).
# Run after the gallery is linked, with GALLERY, OUT_FILE, OUT_DIR and TEST_ENV set.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "ASAN_OPTIONS=detect_leaks=0" "${GALLERY}" --list
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gallery --list failed (${status})")
endif()
string(REPLACE ";" "\\;" env "${TEST_ENV}")
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([a-z0-9_]+)\t")
    set(page "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test(gallery_page_${page} \"${GALLERY}\" --page ${page} --out \"${OUT_DIR}/${page}.png\")\n"
      "set_tests_properties(gallery_page_${page} PROPERTIES LABELS render ENVIRONMENT \"${env}\" "
      "PASS_REGULAR_EXPRESSION \"gallery: wrote \")\n")
  endif()
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "gallery --list named no page")
endif()
file(WRITE "${OUT_FILE}.tmp" "${script}")
file(RENAME "${OUT_FILE}.tmp" "${OUT_FILE}")
