# Runs TOOL with ARGS (separated by "|") and fails unless it exits with EXIT and its output (stdout
# and stderr together) holds every text of EXPECT (separated by "|", each matched literally).
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" expected "${EXPECT}")
execute_process(COMMAND "${TOOL}" ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code STREQUAL EXIT)
  message(FATAL_ERROR "exit status ${code}, expected ${EXIT}; output:\n${out}")
endif()
foreach(text IN LISTS expected)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${text}\"; output:\n${out}")
  endif()
endforeach()
