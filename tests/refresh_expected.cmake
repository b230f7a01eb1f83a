# Makes what the programs print now their expected output, after an edit to a program's graph.
#
#   cmake -DPROGRAMS=A,B -DA_PATH=... -DB_PATH=... -DEXPECTED_DIR=... -DREADME=... -P this file
#
# Every program is run first. Only when all succeed are EXPECTED_DIR/<Program>.txt and the README
# code block after the line "<!-- output of <Program> -->" rewritten, and only where they differ,
# so a refresh with nothing edited changes no byte and no file time.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" programs "${PROGRAMS}")
file(READ "${README}" readme)
set(new_readme "${readme}")

foreach(program IN LISTS programs)
  execute_process(COMMAND "${${program}_PATH}"
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "${program} failed (${result}), so nothing was refreshed:\n${errors}")
  endif()
  if(NOT output STREQUAL "" AND NOT output MATCHES "\n$")
    message(FATAL_ERROR "${program}'s output does not end with a line feed, so the README cannot "
                        "show it in a code block; nothing was refreshed")
  endif()
  set(output_of_${program} "${output}")

  # The block is the lines between the fence line that follows the marker and the next fence.
  set(marker "<!-- output of ${program} -->")
  set(no_block "${README} has no code block right after the line '${marker}'; nothing was refreshed")
  string(FIND "${new_readme}" "\n${marker}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${no_block}")
  endif()
  string(LENGTH "\n${marker}\n" marker_length)
  math(EXPR fence_start "${at} + ${marker_length}")
  string(SUBSTRING "${new_readme}" ${fence_start} -1 after_marker)
  string(FIND "${after_marker}" "```" fence)
  string(FIND "${after_marker}" "\n" fence_end)
  if(NOT fence EQUAL 0 OR fence_end EQUAL -1)
    message(FATAL_ERROR "${no_block}")
  endif()
  math(EXPR body_start "${fence_end} + 1")
  string(SUBSTRING "${after_marker}" ${body_start} -1 body_and_rest)
  string(FIND "${body_and_rest}" "```" closing)
  if(NOT closing EQUAL 0)
    string(FIND "${body_and_rest}" "\n```" closing)
    if(closing EQUAL -1)
      message(FATAL_ERROR "the code block after '${marker}' in ${README} is not closed; "
                          "nothing was refreshed")
    endif()
    math(EXPR closing "${closing} + 1")
  endif()
  math(EXPR before_length "${fence_start} + ${body_start}")
  string(SUBSTRING "${new_readme}" 0 ${before_length} before)
  string(SUBSTRING "${body_and_rest}" ${closing} -1 rest)
  set(new_readme "${before}${output}${rest}")
endforeach()

# Writes content to path unless it is already there, and says which it was.
function(refresh path content)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(old STREQUAL content)
    message(STATUS "unchanged: ${path}")
  else()
    file(WRITE "${path}" "${content}")
    message(STATUS "updated:   ${path}")
  endif()
endfunction()

foreach(program IN LISTS programs)
  refresh("${EXPECTED_DIR}/${program}.txt" "${output_of_${program}}")
endforeach()
refresh("${README}" "${new_readme}")
