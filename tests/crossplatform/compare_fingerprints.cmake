# Runs PROGRAM (through EMULATOR when cross-compiling) and compares what it
# prints with the file EXPECTED, line endings aside.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_VARIABLE printed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${rc}")
endif()
string(REPLACE "\r" "" printed "${printed}")
file(READ ${EXPECTED} expected)
if(NOT printed STREQUAL expected)
  message(FATAL_ERROR "fingerprints differ\n--- expected\n${expected}--- printed\n${printed}")
endif()
message(STATUS "fingerprints match")
