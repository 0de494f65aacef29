# The width rule: an object compiled for a wider instruction set defines no
# function or object that another object could share. The linker keeps one
# copy of a weak (ELF) or COMDAT (PE) definition for every caller, so such a
# copy built for AVX-512 could end up running on a processor without it.
#
#   cmake -DNM=<nm> -DOBJDUMP=<objdump> -DOBJECTS=<a.o|b.o|...>
#         [-DEXPECT=<symbol>] -P check_width_rule.cmake
#
# Lists the shared definitions of every object: ELF weak, vague-linkage and
# unique symbols (nm types W, V, u), and PE COMDAT sections (objdump -h).
# Fails on any; with EXPECT, passes only when that symbol is among them (the
# check of the check, on a fixture made to break the rule).
string(REPLACE "|" ";" objects "${OBJECTS}")
if(NOT objects)
  message(FATAL_ERROR "no objects to check")
endif()
set(shared "")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NM} --defined-only ${object} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}: ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *([WVu]) (.+)$")
      list(APPEND shared "${CMAKE_MATCH_2} (${CMAKE_MATCH_1} in ${object})")
    endif()
  endforeach()
  execute_process(COMMAND ${OBJDUMP} -h ${object} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE sections ERROR_VARIABLE errors)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${object}: ${errors}")
  endif()
  string(REGEX MATCHALL "COMDAT [^ )]+" comdats "${sections}")
  foreach(comdat IN LISTS comdats)
    string(REPLACE "COMDAT " "" name "${comdat}")
    list(APPEND shared "${name} (COMDAT in ${object})")
  endforeach()
endforeach()
list(LENGTH objects checked)

if(DEFINED EXPECT)
  foreach(entry IN LISTS shared)
    if(entry MATCHES "^${EXPECT} ")
      message(STATUS "found the fixture's shared definition: ${entry}")
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${EXPECT} not reported among: ${shared}")
endif()
if(shared)
  list(JOIN shared "\n  " text)
  message(FATAL_ERROR "width-specific objects define shared symbols:\n  ${text}")
endif()
message(STATUS "${checked} width-specific objects, no shared definitions")
