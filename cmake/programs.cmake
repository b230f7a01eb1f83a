# Reads cmake/programs.txt, beside this file, or the table GRAPHS_PROGRAMS_TABLE names: the
# tooling's own tests give it one of their own. GRAPHS_PROGRAMS lists the names in order, and for
# each program P, P_FORM, P_FLUSHES, P_DRAWING and P_RUNTIME hold its other columns.
if(NOT GRAPHS_PROGRAMS_TABLE)
  set(GRAPHS_PROGRAMS_TABLE "${CMAKE_CURRENT_LIST_DIR}/programs.txt")
endif()
file(STRINGS "${GRAPHS_PROGRAMS_TABLE}" graphs_rows REGEX "^[^#]")
set(GRAPHS_PROGRAMS)
foreach(graphs_row IN LISTS graphs_rows)
  string(REPLACE "|" ";" graphs_fields "${graphs_row}")
  list(TRANSFORM graphs_fields STRIP)
  list(LENGTH graphs_fields graphs_count)
  if(NOT graphs_count EQUAL 5)
    message(FATAL_ERROR "cmake/programs.txt: a row needs 5 columns apart by '|': ${graphs_row}")
  endif()
  list(GET graphs_fields 0 graphs_name)
  list(APPEND GRAPHS_PROGRAMS ${graphs_name})
  foreach(graphs_column FORM FLUSHES DRAWING RUNTIME)
    list(POP_FRONT graphs_fields)
    list(GET graphs_fields 0 ${graphs_name}_${graphs_column})
  endforeach()
  if(NOT ${graphs_name}_FORM MATCHES "^(weighted lists|lists|matrix)$"
     OR NOT ${graphs_name}_FLUSHES MATCHES "^(every line|never)$"
     OR NOT ${graphs_name}_RUNTIME MATCHES "^(needed|none)$")
    message(FATAL_ERROR "cmake/programs.txt: ${graphs_name}'s row has a value its heading does \
not list: ${graphs_row}")
  endif()
endforeach()
