# Reads src/exports/exports.list and generates, in ${PROJECT_BINARY_DIR}/exports:
#   Orvane.def          the export table of Orvane.dll (names and ordinals)
#   orvane.map          the version script of libOrvane.so (these names only)
#   orvane_exports.inc  ORV_EXPORT(name, ordinal) per export, for the tests
# and sets ORVANE_EXPORT_NAMES, ORVANE_EXPORT_COUNT and ORVANE_EXPORTS_DIR.
set(ORVANE_EXPORTS_LIST ${PROJECT_SOURCE_DIR}/src/exports/exports.list)
set(ORVANE_EXPORTS_DIR ${PROJECT_BINARY_DIR}/exports)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${ORVANE_EXPORTS_LIST})

file(STRINGS ${ORVANE_EXPORTS_LIST} lines)
set(ORVANE_EXPORT_NAMES "")
set(expected_ordinal 1)
set(def_lines "")
set(inc_lines "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+([0-9]+)[ \t]*$")
    message(FATAL_ERROR "${ORVANE_EXPORTS_LIST}: not 'name ordinal': '${line}'")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(ordinal ${CMAKE_MATCH_2})
  if(NOT ordinal EQUAL expected_ordinal)
    message(FATAL_ERROR "${ORVANE_EXPORTS_LIST}: ${name} has ordinal ${ordinal}, "
                        "expected ${expected_ordinal} (ordinals run 1, 2, ... in list order)")
  endif()
  math(EXPR expected_ordinal "${expected_ordinal} + 1")
  list(APPEND ORVANE_EXPORT_NAMES ${name})
  string(APPEND def_lines "    ${name} @${ordinal}\n")
  string(APPEND inc_lines "ORV_EXPORT(${name}, ${ordinal})\n")
endforeach()
list(LENGTH ORVANE_EXPORT_NAMES ORVANE_EXPORT_COUNT)

# Ordinals in ascending byte order of the names: list(SORT) compares bytes.
set(sorted ${ORVANE_EXPORT_NAMES})
list(SORT sorted COMPARE STRING CASE SENSITIVE)
if(NOT sorted STREQUAL ORVANE_EXPORT_NAMES)
  message(FATAL_ERROR "${ORVANE_EXPORTS_LIST}: the names are not in ascending byte "
                      "order, so the ordinals do not follow it")
endif()

set(generated "generated from src/exports/exports.list; edit that list instead")
string(JOIN "; " map_names ${ORVANE_EXPORT_NAMES})
file(CONFIGURE OUTPUT ${ORVANE_EXPORTS_DIR}/Orvane.def @ONLY CONTENT
"; The export table of Orvane.dll, @generated@.
LIBRARY Orvane.dll
EXPORTS
@def_lines@")
file(CONFIGURE OUTPUT ${ORVANE_EXPORTS_DIR}/orvane.map @ONLY CONTENT
"/* The dynamic symbols of libOrvane.so, @generated@:
   the exports and nothing else (hidden visibility alone would still let
   template instances through). */
{
  global:
    @map_names@;
  local:
    *;
};
")
file(CONFIGURE OUTPUT ${ORVANE_EXPORTS_DIR}/orvane_exports.inc @ONLY CONTENT
"/* The exports in ordinal order, @generated@.
   Define ORV_EXPORT(name, ordinal) before including this file. */
@inc_lines@")
