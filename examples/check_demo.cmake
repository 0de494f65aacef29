# Runs the demonstration (through EMULATOR when cross-compiling): it must exit
# with 0 after its last line, and the library's report of its singular example
# must reach the host's standard output (under Wine too).
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_VARIABLE printed RESULT_VARIABLE rc)
string(REPLACE "\r" "" printed "${printed}")
set(report "ERROR: Singular matrix in LUdcmp\n     in file lib/ludcmp.h at line ")
string(FIND "${printed}" "${report}" at)
if(NOT rc EQUAL 0 OR at EQUAL -1 OR NOT printed MATCHES "Done\\.\n$")
  message(FATAL_ERROR "demonstration failed (exit ${rc}):\n${printed}")
endif()
