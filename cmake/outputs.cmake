# Runs the programs and keeps their expected outputs and the README's generated blocks in step
# with what they print. The README has these generated blocks, each a code block right after a
# marker line:
#   <!-- output of P -->     what program P prints, byte for byte
#   <!-- drawing of D -->    a drawing of the graph of the programs whose drawing column is D
#
# The build writes the settings (<Program>_PATH, EXPECTED_DIR, README, BUILD_FOLDER, WORK_DIR)
# into a script that includes this file, and runs it as cmake -DMODE=<mode> -P <that script>:
#   run      Runs every program, each under its name and with how it ended, and fails at the end
#            if any failed, so that one broken program does not hide the others.
#   output   With -DCHECK=P: P must exit with 0, write nothing on standard error, and print what
#            EXPECTED_DIR/P.txt holds. A difference is shown as git diff shows it.
#   readme   With -DCHECK=P: the README must show P's output and the drawing made from it.
#   refresh  Runs every program first. Only when all succeed, their outputs can be drawn and the
#            programs that share a drawing print one graph, are EXPECTED_DIR/<Program>.txt and the
#            README's blocks rewritten, and only where they differ, so a refresh with nothing
#            edited changes no byte and no file time. Every new file is written in full beside the
#            old one before any is renamed over it, so an interrupted refresh leaves each file old
#            or new, whole. A refusal writes nothing, and its first line says why.
# output and readme print each failure on a line starting "FAIL: ", which fails the test, and exit
# with 0; run and refresh exit with 1 when they fail.
cmake_minimum_required(VERSION 3.20...3.31)
include("${CMAKE_CURRENT_LIST_DIR}/programs.cmake")

if(NOT MODE MATCHES "^(run|output|readme|refresh)$")
  message(FATAL_ERROR "MODE must be run, output, readme or refresh, not '${MODE}'")
endif()
if(MODE MATCHES "^(output|readme)$" AND NOT CHECK IN_LIST GRAPHS_PROGRAMS)
  message(FATAL_ERROR "CHECK must name a program (${GRAPHS_PROGRAMS}), not '${CHECK}'")
endif()
get_filename_component(readme_name "${README}" NAME)
set(refresh_line "if you changed the graph on purpose, make what it prints now the expected \
output: cmake --build ${BUILD_FOLDER} --target refresh-expected --parallel")

# Ends the script with exit status 1 after `text`, a line of its own as it stands. Before CMake
# 3.29 a script can fail only with an error of CMake's own, which then follows, as short as can be.
function(fail_script text)
  message("${text}")
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    cmake_language(EXIT 1)
  endif()
  message(FATAL_ERROR "${MODE} failed")
endfunction()

# How a program ended, from execute_process's RESULT_VARIABLE, as the end of a sentence.
function(ending var result)
  if(result MATCHES "^[0-9]+$")
    set(${var} "exited with status ${result}" PARENT_SCOPE)
  else()
    # Killed by a signal: no exit status, and CMake names what ended it instead.
    set(${var} "was killed by a signal (${result})" PARENT_SCOPE)
  endif()
endfunction()

# Runs program P: out_P, err_P and result_P hold what it printed, wrote on standard error and
# execute_process's result, and ending_P how it ended.
macro(run_program program)
  execute_process(COMMAND "${${program}_PATH}" OUTPUT_VARIABLE out_${program}
    ERROR_VARIABLE err_${program} RESULT_VARIABLE result_${program})
  ending(ending_${program} "${result_${program}}")
endmacro()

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

# Reads a program's output in its form (the table's second column). An optional heading line, with
# no digit in it, comes first; then one line per vertex, from 0. Sets, in the caller:
#   <prefix>_error      why the output cannot be read, or empty
#   <prefix>_vertices   the vertex count
#   <prefix>_entries_I  vertex I's line as stored: its list's entries in order, repeats and
#                       self-loop copies included ("neighbour" or "neighbour,weight"), or its
#                       matrix row's cells
#   <prefix>_edges      the edges to draw, each u,v,label with u <= v: every stored edge of
#                       weighted lists, with its weight; the simple graph of lists and of a matrix,
#                       each edge once, ordered by its endpoints, as both must show one graph
function(read_output prefix program form output)
  set(${prefix}_error "" PARENT_SCOPE)
  if(form STREQUAL "weighted lists")
    set(line_pattern "^[^ ]+ @vertex@: ((\\(-?[0-9]+, -?[0-9]+\\) )*)$")
    set(example "'Vértice 0: (1, 4) (2, 3) ': a word, the vertex, a colon, then each (neighbour, \
weight) pair and a space")
  elseif(form STREQUAL "lists")
    set(line_pattern "^@vertex@: (([0-9]+ )*)$")
    set(example "'0: 1 2 ': the vertex, a colon, then each neighbour and a space")
  else()
    set(line_pattern "^((-?[0-9]+ )*)$")
    set(example "'0 1 1 0 ': each cell of the row and a space")
  endif()
  set(unreadable "${program}'s output cannot be read as ${form}, so the README cannot draw it")
  set(pointer "after an optional heading without digits, each line must read like ${example}, \
one line per vertex from 0. An output of another form needs a reader of its own in cmake/outputs.cmake and its \
name in the form column of cmake/programs.txt")
  split_lines(lines "${output}")
  # A first line without a digit is a heading.
  if(lines)
    list(GET lines 0 first)
    if(NOT first MATCHES "[0-9]")
      list(POP_FRONT lines)
    endif()
  endif()
  set(edges)
  set(row_lengths)
  set(vertex 0)
  foreach(line IN LISTS lines)
    string(REPLACE "@vertex@" "${vertex}" pattern "${line_pattern}")
    if(NOT line MATCHES "${pattern}")
      set(${prefix}_error "${unreadable}: vertex ${vertex}'s line reads '${line}'; ${pointer}"
        PARENT_SCOPE)
      return()
    endif()
    set(stored)
    if(form STREQUAL "weighted lists")
      string(REGEX MATCHALL "-?[0-9]+, -?[0-9]+" pairs "${CMAKE_MATCH_1}")
      # A self-loop is stored twice in its own list: every second copy is a new edge.
      set(loop_copies 0)
      foreach(pair IN LISTS pairs)
        string(REGEX MATCH "^(-?[0-9]+), (-?[0-9]+)$" pair "${pair}")
        set(neighbour ${CMAKE_MATCH_1})
        set(label "weight ${CMAKE_MATCH_2}")
        list(APPEND stored "${neighbour},${CMAKE_MATCH_2}")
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
    elseif(form STREQUAL "lists")
      string(REGEX MATCHALL "[0-9]+" stored "${CMAKE_MATCH_1}")
      set(later)
      foreach(neighbour IN LISTS stored)
        if(neighbour GREATER_EQUAL vertex)
          list(APPEND later ${neighbour})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES later)
      list(SORT later COMPARE NATURAL)
      foreach(neighbour IN LISTS later)
        list(APPEND edges "${vertex},${neighbour},")
      endforeach()
    else()
      string(REGEX MATCHALL "-?[0-9]+" stored "${CMAKE_MATCH_1}")
      set(column 0)
      foreach(cell IN LISTS stored)
        if(NOT cell MATCHES "^[01]$")
          set(${prefix}_error "${program}'s matrix holds ${cell} in row ${vertex}, column \
${column}, where every cell must be 0 or 1: an uninitialised matrix does that. Is the `= {}` \
missing where main declares the matrix?" PARENT_SCOPE)
          return()
        endif()
        if(cell STREQUAL "1" AND column GREATER_EQUAL vertex)
          list(APPEND edges "${vertex},${column},")
        endif()
        math(EXPR column "${column} + 1")
      endforeach()
      list(APPEND row_lengths ${column})
    endif()
    set(${prefix}_entries_${vertex} "${stored}" PARENT_SCOPE)
    math(EXPR vertex "${vertex} + 1")
  endforeach()
  # A matrix is square: as many cells in each row as there are rows.
  set(row 0)
  foreach(length IN LISTS row_lengths)
    if(NOT length EQUAL vertex)
      set(${prefix}_error "${unreadable}: row ${row} holds ${length} cells, but there are \
${vertex} rows; ${pointer}" PARENT_SCOPE)
      return()
    endif()
    math(EXPR row "${row} + 1")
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

# The README blocks made from program P's output, run and stored by run_program: blocks_P lists
# their markers, block_P_<marker as a C name> holds each one's content, and problem_P says why the
# output cannot be shown or drawn, if it cannot.
function(make_blocks program)
  set(output "${out_${program}}")
  set(marker "<!-- output of ${program} -->")
  string(MAKE_C_IDENTIFIER "${marker}" key)
  set(markers "${marker}")
  set(block_${program}_${key} "${output}" PARENT_SCOPE)
  set(problem "")
  if(NOT output STREQUAL "" AND NOT output MATCHES "\n$")
    set(problem "${program}'s output does not end with a line feed, so the README cannot show it \
in a code block")
  elseif(output MATCHES "(^|\n)```")
    set(problem "${program}'s output has a line that starts with a code fence, so the README \
cannot show it in a code block")
  else()
    read_output(graph ${program} "${${program}_FORM}" "${output}")
    set(problem "${graph_error}")
  endif()
  if(problem STREQUAL "")
    draw_graph(drawing ${graph_vertices} "${graph_edges}")
    set(marker "<!-- drawing of ${${program}_DRAWING} -->")
    string(MAKE_C_IDENTIFIER "${marker}" key)
    list(APPEND markers "${marker}")
    set(block_${program}_${key} "${drawing}" PARENT_SCOPE)
  endif()
  set(blocks_${program} "${markers}" PARENT_SCOPE)
  set(problem_${program} "${problem}" PARENT_SCOPE)
endfunction()

# The programs other than P that show P's drawing, apart by " and ", or empty.
function(sharing var program)
  set(others)
  foreach(other IN LISTS GRAPHS_PROGRAMS)
    if(NOT other STREQUAL program AND ${other}_DRAWING STREQUAL ${program}_DRAWING)
      list(APPEND others ${other})
    endif()
  endforeach()
  string(REPLACE ";" " and " others "${others}")
  set(${var} "${others}" PARENT_SCOPE)
endfunction()

# ---- The README's generated blocks -------------------------------------------------------------

# Splits `text` around the body of the code block right after the line `marker`: the part up to
# and with the opening fence line, the body, and the part from the closing fence line on.
# `<prefix>_error` says why, where there is no such block or the marker is there more than once.
function(find_block prefix text marker)
  set(${prefix}_error "${readme_name} has no code block right after the line '${marker}'"
    PARENT_SCOPE)
  string(FIND "${text}" "\n${marker}\n" at)
  string(FIND "${text}" "\n${marker}\n" last REVERSE)
  if(at EQUAL -1)
    return()
  elseif(NOT at EQUAL last)
    set(${prefix}_error "${readme_name} has the line '${marker}' more than once: keep one, so \
that one block is generated there" PARENT_SCOPE)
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

# Prints `shown` against `now` as git diff shows a change: - what is kept, + what is printed now.
function(show_diff shown_name shown now_name now)
  set(work "${WORK_DIR}/${MODE}-${CHECK}")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  file(WRITE "${work}/shown" "${shown}")
  file(WRITE "${work}/now" "${now}")
  execute_process(COMMAND diff -u "${work}/shown" "${work}/now" OUTPUT_VARIABLE diff)
  file(REMOVE_RECURSE "${work}")
  string(REGEX REPLACE "^---[^\n]*\n\\+\\+\\+[^\n]*" "--- ${shown_name}\n+++ ${now_name}" diff
    "${diff}")
  string(REGEX REPLACE "\n$" "" diff "${diff}")
  message("${diff}")
  # Lines that differ only in their last spaces look alike in a diff.
  string(REGEX REPLACE " +\n" "\n" shown_trimmed "${shown}")
  string(REGEX REPLACE " +\n" "\n" now_trimmed "${now}")
  if(shown_trimmed STREQUAL now_trimmed)
    message("The lines differ only in the spaces at their ends, which are part of the output: an \
editor may have removed them.")
  endif()
endfunction()

# ---- The modes ---------------------------------------------------------------------------------

if(MODE STREQUAL "run")
  # Written to standard output, where the programs write, so that the lines stay in order.
  set(failed)
  foreach(program IN LISTS GRAPHS_PROGRAMS)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "== ${program} ==")
    # Standard output and standard error go straight to the terminal, as when run by hand.
    execute_process(COMMAND "${${program}_PATH}" RESULT_VARIABLE result)
    ending(how "${result}")
    string(REPLACE "exited with status" "exit status" how "${how}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "== ${program}: ${how} ==")
    if(NOT result STREQUAL "0")
      list(APPEND failed ${program})
    endif()
  endforeach()
  if(failed)
    string(JOIN ", " failed "${failed}")
    fail_script("failed: ${failed}")
  endif()
  return()
endif()

if(MODE STREQUAL "output")
  run_program(${CHECK})
  set(expected_name "tests/expected/${CHECK}.txt")
  file(READ "${EXPECTED_DIR}/${CHECK}.txt" expected)
  set(output "${out_${CHECK}}")
  if(NOT result_${CHECK} STREQUAL "0")
    message("FAIL: ${CHECK} ${ending_${CHECK}}, expected exit status 0")
  endif()
  if(NOT err_${CHECK} STREQUAL "")
    message("FAIL: ${CHECK} wrote on standard error:\n${err_${CHECK}}")
  endif()
  if(output STREQUAL expected)
    return()
  endif()
  if(NOT result_${CHECK} STREQUAL "0")
    string(LENGTH "${output}" bytes)
    if(bytes EQUAL 0)
      message("FAIL: ${CHECK} printed nothing before it ended")
    else()
      message("FAIL: ${CHECK} printed ${bytes} bytes before it ended, not what ${expected_name} \
holds")
    endif()
    return()
  endif()
  message("FAIL: ${CHECK}'s standard output differs from ${expected_name}:")
  show_diff("${expected_name} (expected)" "${expected}" "what ${CHECK} prints now" "${output}")
  message("${refresh_line}")
  return()
endif()

if(MODE STREQUAL "readme")
  run_program(${CHECK})
  if(NOT result_${CHECK} STREQUAL "0")
    # Its output test shows what it wrote on standard error.
    message("FAIL: ${CHECK} ${ending_${CHECK}}, so the README cannot show what it prints")
    return()
  endif()
  make_blocks(${CHECK})
  file(READ "${README}" readme)
  set(failures 0)
  foreach(marker IN LISTS blocks_${CHECK})
    string(MAKE_C_IDENTIFIER "${marker}" key)
    set(what "what ${CHECK} prints now")
    if(marker MATCHES "drawing")
      set(what "a drawing of what ${CHECK} prints now")
    endif()
    find_block(shown "${readme}" "${marker}")
    if(NOT shown_error STREQUAL "")
      math(EXPR failures "${failures} + 1")
      message("FAIL: ${shown_error}")
    elseif(NOT shown_body STREQUAL "${block_${CHECK}_${key}}")
      math(EXPR failures "${failures} + 1")
      message("FAIL: ${readme_name} does not show ${what}:")
      show_diff("${readme_name}, the block after ${marker}" "${shown_body}" "${what}"
        "${block_${CHECK}_${key}}")
      sharing(others ${CHECK})
      if(marker MATCHES "drawing" AND NOT others STREQUAL "")
        message("${CHECK} and ${others} show one graph: an edge or a vertex count changed in one \
must change in the other too, and the refresh refuses until they print one graph again.")
      endif()
    endif()
  endforeach()
  if(NOT problem_${CHECK} STREQUAL "")
    math(EXPR failures "${failures} + 1")
    message("FAIL: ${problem_${CHECK}}")
  elseif(failures GREATER 0)
    message("${refresh_line}")
  else()
    message("${readme_name} shows what ${CHECK} prints")
  endif()
  return()
endif()

# MODE is refresh. Files a killed refresh left half-written are not the project's.
file(GLOB leftovers "${EXPECTED_DIR}/*.refreshing" "${README}.refreshing")
if(leftovers)
  file(REMOVE ${leftovers})
endif()
set(refusal "")
foreach(program IN LISTS GRAPHS_PROGRAMS)
  run_program(${program})
  if(NOT result_${program} STREQUAL "0")
    fail_script("Nothing was refreshed: ${program} ${ending_${program}}, so what it prints cannot \
be shown. It wrote on standard error:\n${err_${program}}")
  endif()
  make_blocks(${program})
  if(NOT problem_${program} STREQUAL "")
    fail_script("Nothing was refreshed: ${problem_${program}}")
  endif()
endforeach()

# Every block is found before any file is written. A drawing that several programs share must be
# the same from each.
file(READ "${README}" readme)
set(new_readme "${readme}")
set(placed)
foreach(program IN LISTS GRAPHS_PROGRAMS)
  foreach(marker IN LISTS blocks_${program})
    string(MAKE_C_IDENTIFIER "${marker}" key)
    if(marker IN_LIST placed)
      find_block(shown "${new_readme}" "${marker}")
      if(NOT shown_body STREQUAL "${block_${program}_${key}}")
        sharing(others ${program})
        fail_script("Nothing was refreshed: ${others} and ${program} show one graph, but now \
print different ones, so the README cannot draw it: change the vertex count and the edges the \
same way in both")
      endif()
      continue()
    endif()
    find_block(shown "${new_readme}" "${marker}")
    if(NOT shown_error STREQUAL "")
      fail_script("Nothing was refreshed: ${shown_error}")
    endif()
    set(new_readme "${shown_before}${block_${program}_${key}}${shown_rest}")
    list(APPEND placed "${marker}")
  endforeach()
endforeach()

# The files that change, each written in full beside itself, then all renamed over the old ones.
set(changed)
function(stage path content)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(old STREQUAL content)
    message(STATUS "unchanged: ${path}")
  else()
    file(WRITE "${path}.refreshing" "${content}")
    set(changed ${changed} "${path}" PARENT_SCOPE)
  endif()
endfunction()
foreach(program IN LISTS GRAPHS_PROGRAMS)
  stage("${EXPECTED_DIR}/${program}.txt" "${out_${program}}")
endforeach()
stage("${README}" "${new_readme}")
foreach(path IN LISTS changed)
  file(RENAME "${path}.refreshing" "${path}")
  message(STATUS "updated:   ${path}")
endforeach()
