# Keeps the expected outputs and the README's generated blocks in step with what the programs
# print. The README has two kinds of generated block, each a code block right after a marker line:
#   <!-- output of P -->             what program P prints, byte for byte
#   <!-- drawing of Tandrel -->      a drawing of the graph that Tandrel prints
#   <!-- drawing of Lirvane and Mordix -->  a drawing of the one graph those two print
#
# The build writes the settings (PROGRAMS, <Program>_PATH, EXPECTED_DIR, README, BUILD_FOLDER,
# WORK_DIR) into a script that includes this file, and runs it as
# cmake -DMODE=<mode> -P <that script>, where <mode> is one of:
#   refresh  Runs every program first. Only when all succeed, and Lirvane and Mordix print one
#            graph, are EXPECTED_DIR/<Program>.txt and the README's blocks rewritten, and only where
#            they differ, so a refresh with nothing edited changes no byte and no file time. Each
#            file is written beside itself and renamed over the old one, so an interrupted refresh
#            leaves it old or new, whole. A refusal stops with the reason and writes nothing.
#   check    With -DCHECK=P: prints a line starting with "FAIL: " and a unified diff (- the README,
#            + what P prints now) for every block made from P's output that the README does not
#            show, then what to do. Changes nothing and exits 0; the test fails on the FAIL lines.
#   hint     Prints what to do when a test finds an output other than the expected one: the
#            refresh command when a refresh would go through, the reason when it would refuse,
#            nothing when a program failed (its own tests say how it ended).
cmake_minimum_required(VERSION 3.20...3.31)

if(NOT MODE MATCHES "^(refresh|check|hint)$")
  message(FATAL_ERROR "MODE must be refresh, check or hint, not '${MODE}'")
endif()

# ---- Reading what the programs print -----------------------------------------------------------

# Sets `lines_var` to the lines of `text`, each without its line feed.
function(split_lines lines_var text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  if(text STREQUAL "")
    set(lines "")
  else()
    string(REPLACE "\n" ";" lines "${text}")
  endif()
  set(${lines_var} "${lines}" PARENT_SCOPE)
endfunction()

# The graph of a program's output as `<prefix>_vertices` (the vertex count) and `<prefix>_edges`,
# a list of u,v,label with u <= v, in the order the edges are drawn; `<prefix>_error` says why the
# output cannot be read, if it cannot. Tandrel's lists keep repeats and weights, so every edge is
# drawn; Lirvane's lists and Mordix's matrix are read as the simple graph that both must show,
# each edge once, ordered by its endpoints.
function(read_graph prefix program output)
  set(${prefix}_error "" PARENT_SCOPE)
  set(unreadable "${program}'s output cannot be read as a graph, so the README cannot draw it")
  split_lines(lines "${output}")
  if(NOT program STREQUAL "Tandrel")
    list(POP_FRONT lines) # the heading
  endif()
  # What a line of vertex @vertex@ looks like; CMAKE_MATCH_1 is its list of neighbours, if any.
  if(program STREQUAL "Mordix")
    set(line_pattern "^([01] )*$")
  elseif(program STREQUAL "Tandrel")
    set(line_pattern "^[^ ]+ @vertex@: ((\\(-?[0-9]+, -?[0-9]+\\) )*)$")
  else()
    set(line_pattern "^@vertex@: (([0-9]+ )*)$")
  endif()
  set(edges)
  set(vertex 0)
  foreach(line IN LISTS lines)
    string(REPLACE "@vertex@" "${vertex}" pattern "${line_pattern}")
    if(NOT line MATCHES "${pattern}")
      set(${prefix}_error "${unreadable}: '${line}'" PARENT_SCOPE)
      return()
    endif()
    if(program STREQUAL "Mordix")
      string(REGEX MATCHALL "[01]" cells "${line}")
      set(column 0)
      foreach(cell IN LISTS cells)
        if(cell STREQUAL "1" AND column GREATER_EQUAL vertex)
          list(APPEND edges "${vertex},${column},")
        endif()
        math(EXPR column "${column} + 1")
      endforeach()
    elseif(program STREQUAL "Tandrel")
      string(REGEX MATCHALL "-?[0-9]+, -?[0-9]+" pairs "${CMAKE_MATCH_1}")
      # A self-loop is stored twice in its own list: every second copy is a new edge.
      set(loop_copies 0)
      foreach(pair IN LISTS pairs)
        string(REGEX MATCH "^(-?[0-9]+), (-?[0-9]+)$" pair "${pair}")
        set(neighbour ${CMAKE_MATCH_1})
        set(label "weight ${CMAKE_MATCH_2}")
        if(neighbour EQUAL vertex)
          math(EXPR loop_copies "${loop_copies} + 1")
          math(EXPR odd "${loop_copies} % 2")
          if(odd EQUAL 0)
            list(APPEND edges "${vertex},${neighbour},${label}")
          endif()
        elseif(neighbour GREATER vertex)
          list(APPEND edges "${vertex},${neighbour},${label}")
        endif()
      endforeach()
    else()
      string(REGEX MATCHALL "[0-9]+" neighbours "${CMAKE_MATCH_1}")
      set(later)
      foreach(neighbour IN LISTS neighbours)
        if(neighbour GREATER_EQUAL vertex)
          list(APPEND later ${neighbour})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES later)
      list(SORT later COMPARE NATURAL)
      foreach(neighbour IN LISTS later)
        list(APPEND edges "${vertex},${neighbour},")
      endforeach()
    endif()
    math(EXPR vertex "${vertex} + 1")
  endforeach()
  set(${prefix}_vertices ${vertex} PARENT_SCOPE)
  set(${prefix}_edges "${edges}" PARENT_SCOPE)
endfunction()

# A Mermaid drawing of a graph: a circle per vertex, labelled with its number, and a line per edge
# with its label, if any; a vertex without edges stands on its own line at the end.
function(draw_graph drawing_var vertices edges)
  set(drawing "graph LR\n")
  set(drawn)
  foreach(edge IN LISTS edges)
    string(REGEX MATCH "^([0-9]+),([0-9]+),(.*)$" edge "${edge}")
    set(label "${CMAKE_MATCH_3}")
    set(ends)
    foreach(end IN ITEMS ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      if(end IN_LIST drawn)
        list(APPEND ends "v${end}")
      else()
        list(APPEND ends "v${end}((${end}))")
        list(APPEND drawn ${end})
      endif()
    endforeach()
    list(GET ends 0 from)
    list(GET ends 1 to)
    if(label STREQUAL "")
      string(APPEND drawing "    ${from} --- ${to}\n")
    else()
      string(APPEND drawing "    ${from} ---|${label}| ${to}\n")
    endif()
  endforeach()
  set(vertex 0)
  while(vertex LESS vertices)
    if(NOT vertex IN_LIST drawn)
      string(APPEND drawing "    v${vertex}((${vertex}))\n")
    endif()
    math(EXPR vertex "${vertex} + 1")
  endwhile()
  set(${drawing_var} "${drawing}" PARENT_SCOPE)
endfunction()

# ---- The README's generated blocks -------------------------------------------------------------

# Splits `text` around the body of the code block right after the line `marker`: the part up to
# and with the opening fence line, the body, and the part from the closing fence line on.
# `<prefix>_error` says why, where there is no such block.
function(find_block prefix text marker)
  set(${prefix}_error "${readme_name} has no code block right after the line '${marker}'"
    PARENT_SCOPE)
  string(FIND "${text}" "\n${marker}\n" at)
  if(at EQUAL -1)
    return()
  endif()
  string(LENGTH "\n${marker}\n" marker_length)
  math(EXPR fence_start "${at} + ${marker_length}")
  string(SUBSTRING "${text}" ${fence_start} -1 after_marker)
  string(FIND "${after_marker}" "```" fence)
  string(FIND "${after_marker}" "\n" fence_end)
  if(NOT fence EQUAL 0 OR fence_end EQUAL -1)
    return()
  endif()
  math(EXPR body_start "${fence_end} + 1")
  string(SUBSTRING "${after_marker}" ${body_start} -1 body_and_rest)
  string(FIND "${body_and_rest}" "```" closing)
  if(NOT closing EQUAL 0)
    string(FIND "${body_and_rest}" "\n```" closing)
    if(closing EQUAL -1)
      set(${prefix}_error "the code block after '${marker}' in ${readme_name} is not closed"
        PARENT_SCOPE)
      return()
    endif()
    math(EXPR closing "${closing} + 1")
  endif()
  math(EXPR before_length "${fence_start} + ${body_start}")
  string(SUBSTRING "${text}" 0 ${before_length} before)
  string(SUBSTRING "${body_and_rest}" 0 ${closing} body)
  string(SUBSTRING "${body_and_rest}" ${closing} -1 rest)
  set(${prefix}_error "" PARENT_SCOPE)
  set(${prefix}_before "${before}" PARENT_SCOPE)
  set(${prefix}_body "${body}" PARENT_SCOPE)
  set(${prefix}_rest "${rest}" PARENT_SCOPE)
endfunction()

# ---- Running the programs and making the blocks ------------------------------------------------

# After this loop:
#   failed            the programs that did not succeed; for each, ending_<P> and errors_<P>
#   refusal           why a refresh would refuse although every program succeeded, if it would
#   blocks_<P>        the markers of the blocks made from P's output; each block's content is in
#                     block_<marker as C name>. The drawing that Lirvane and Mordix share is the
#                     first one's block, so that it is written and checked once; where the two
#                     differ, the views test and the hint say so.
string(REPLACE "," ";" programs "${PROGRAMS}")
set(failed)
set(refusal "")
# Keeps the first reason found for refusing.
function(refuse reason)
  if(refusal STREQUAL "")
    set(refusal "${reason}" PARENT_SCOPE)
  endif()
endfunction()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${${program}_PATH}"
    OUTPUT_VARIABLE output ERROR_VARIABLE errors_${program} RESULT_VARIABLE result)
  if(NOT result STREQUAL "0")
    if(result MATCHES "^[0-9]+$")
      set(ending_${program} "exited with status ${result}")
    else()
      # Killed by a signal: no exit status, and CMake names what ended it instead.
      set(ending_${program} "was killed by a signal (${result})")
    endif()
    list(APPEND failed ${program})
    continue()
  endif()
  set(output_of_${program} "${output}")
  if(NOT output STREQUAL "" AND NOT output MATCHES "\n$")
    set(problem "${program}'s output does not end with a line feed, so the README cannot show it \
in a code block")
  elseif(output MATCHES "(^|\n)```")
    set(problem "${program}'s output has a line that starts with a code fence, so the README \
cannot show it in a code block")
  else()
    set(problem "")
  endif()

  set(marker "<!-- output of ${program} -->")
  string(MAKE_C_IDENTIFIER "${marker}" key)
  set(blocks_${program} "${marker}")
  set(block_${key} "${output}")

  read_graph(graph ${program} "${output}")
  if(problem STREQUAL "")
    set(problem "${graph_error}")
  endif()
  if(NOT problem STREQUAL "")
    refuse("${problem}")
    continue()
  endif()
  draw_graph(drawing ${graph_vertices} "${graph_edges}")
  if(program STREQUAL "Tandrel")
    set(marker "<!-- drawing of Tandrel -->")
  else()
    set(marker "<!-- drawing of Lirvane and Mordix -->")
  endif()
  string(MAKE_C_IDENTIFIER "${marker}" key)
  if(NOT DEFINED block_${key})
    list(APPEND blocks_${program} "${marker}")
    set(block_${key} "${drawing}")
  elseif(NOT block_${key} STREQUAL drawing)
    refuse("Lirvane and Mordix show one graph, but now print different ones, so the README \
cannot draw it: change the vertex count and the edges the same way in both")
  endif()
endforeach()

file(READ "${README}" readme)
get_filename_component(readme_name "${README}" NAME)

# Every block is found before any file is written; the first missing one is a refusal.
set(new_readme "${readme}")
foreach(program IN LISTS programs)
  foreach(marker IN LISTS blocks_${program})
    string(MAKE_C_IDENTIFIER "${marker}" key)
    find_block(shown "${new_readme}" "${marker}")
    if(NOT shown_error STREQUAL "")
      refuse("${shown_error}")
      break()
    endif()
    set(new_readme "${shown_before}${block_${key}}${shown_rest}")
  endforeach()
endforeach()

# What a test that found an output other than the expected one says to do, as `hint`.
set(hint "")
if(NOT failed AND refusal STREQUAL "")
  set(hint "if you changed the program's graph on purpose, make what it prints now the expected \
output: cmake --build ${BUILD_FOLDER} --parallel --target refresh-expected")
elseif(NOT failed)
  set(hint "${refusal}")
endif()

if(MODE STREQUAL "hint")
  if(NOT hint STREQUAL "")
    message("${hint}")
  endif()
  return()
endif()

if(MODE STREQUAL "check")
  if(CHECK IN_LIST failed)
    # Its other tests show what it wrote on standard error.
    message("FAIL: ${CHECK} ${ending_${CHECK}}, so the README cannot show what it prints")
    return()
  endif()
  set(work "${WORK_DIR}/readme-check-${CHECK}")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  set(failures 0)
  foreach(marker IN LISTS blocks_${CHECK})
    string(MAKE_C_IDENTIFIER "${marker}" key)
    set(now "${block_${key}}")
    set(what "what ${CHECK} prints now")
    if(marker MATCHES "drawing")
      set(what "a drawing of what ${CHECK} prints now")
    endif()
    find_block(shown "${readme}" "${marker}")
    if(NOT shown_error STREQUAL "")
      math(EXPR failures "${failures} + 1")
      message("FAIL: ${shown_error}")
    elseif(NOT shown_body STREQUAL now)
      math(EXPR failures "${failures} + 1")
      file(WRITE "${work}/shown" "${shown_body}")
      file(WRITE "${work}/now" "${now}")
      execute_process(COMMAND diff -u "${work}/shown" "${work}/now" OUTPUT_VARIABLE diff)
      string(REGEX REPLACE "^---[^\n]*\n\\+\\+\\+[^\n]*"
        "--- ${readme_name}, the block after ${marker}\n+++ ${what}" diff "${diff}")
      message("FAIL: ${readme_name} does not show ${what}:\n${diff}")
      # Lines that differ only in their last spaces look alike in a diff.
      string(REGEX REPLACE " +\n" "\n" shown_trimmed "${shown_body}")
      string(REGEX REPLACE " +\n" "\n" now_trimmed "${now}")
      if(shown_trimmed STREQUAL now_trimmed)
        message("The lines differ only in the spaces at their ends, which are part of the output: \
an editor may have removed them from ${readme_name}.")
      endif()
    endif()
  endforeach()
  file(REMOVE_RECURSE "${work}")
  if(failures GREATER 0 AND NOT hint STREQUAL "")
    message("${hint}")
  elseif(failures EQUAL 0)
    message("${readme_name} shows what ${CHECK} prints")
  endif()
  return()
endif()

# A refusal: the whole reason first, on a line of its own, as it stands; CMake would reflow an
# error's text. From CMake 3.29 on, a script can fail without adding an error of CMake's own.
macro(refused)
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    message("Nothing was refreshed.")
    cmake_language(EXIT 1)
  endif()
  message(FATAL_ERROR "nothing was refreshed")
endmacro()
if(failed)
  list(GET failed 0 program)
  message("${program} ${ending_${program}}, so what it prints cannot be shown. It wrote on \
standard error:\n${errors_${program}}")
  refused()
endif()
if(NOT refusal STREQUAL "")
  message("${refusal}")
  refused()
endif()

# Writes content to path unless it is already there, and says which it was.
function(refresh path content)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(old STREQUAL content)
    message(STATUS "unchanged: ${path}")
  else()
    file(WRITE "${path}.refreshing" "${content}")
    file(RENAME "${path}.refreshing" "${path}")
    message(STATUS "updated:   ${path}")
  endif()
endfunction()

foreach(program IN LISTS programs)
  refresh("${EXPECTED_DIR}/${program}.txt" "${output_of_${program}}")
endforeach()
refresh("${README}" "${new_readme}")
