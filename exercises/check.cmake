# Prints one line per exercise and program, in the order of the exercises: "not started" with
# the declaration to write, "failing: " with the first wrong case, or "done". Run as
#   cmake -DLIRVANE=<check program> -DMORDIX=<check program> -DMODE=check|grade
#         -DSCRATCH=<folder> -DTIME_LIMIT=<seconds> -DBUILD_FOLDER=<build folder> -P check.cmake
# Each case runs in a process of its own, stopped after TIME_LIMIT seconds, so that a crash or a
# loop is that exercise failing. It writes what it runs and what it found in a report file, a
# line each (see Report in check/check.h). MODE=check exits with 0; MODE=grade exits with 1 when
# any line is failing.
cmake_minimum_required(VERSION 3.20...3.31)

file(MAKE_DIRECTORY "${SCRATCH}")
set(report "${SCRATCH}/report.txt")
set(capture "${SCRATCH}/capture.txt")
# Standard input for every case: empty, so that a read does not wait for the time limit.
set(no_input "${SCRATCH}/no-input.txt")
file(WRITE "${no_input}" "")

# The value of the report line that starts with `key`, or "".
function(report_line var text key)
  if(text MATCHES "(^|\n)${key} ([^\n]*)")
    set(${var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  elseif(text MATCHES "(^|\n)${key}(\n|$)")
    set(${var} "${key}" PARENT_SCOPE)
  else()
    set(${var} "" PARENT_SCOPE)
  endif()
endfunction()

# What standard error held, for a sentence: its first line, quoted, or "nothing".
function(error_text var err)
  string(REGEX REPLACE "\n.*" "" first "${err}")
  if(first STREQUAL "")
    set(${var} "nothing" PARENT_SCOPE)
  else()
    set(${var} "\"${first}\"" PARENT_SCOPE)
  endif()
endfunction()

# Runs case `index` of exercise `exercise` of the check program `binary`; `var` is "" when the
# case is right, else what is wrong with it.
function(run_case var binary exercise index)
  file(REMOVE "${report}" "${capture}")
  execute_process(COMMAND "${binary}" run ${exercise} ${index} "${report}" "${capture}"
    INPUT_FILE "${no_input}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result
    TIMEOUT ${TIME_LIMIT})
  set(text "")
  if(EXISTS "${report}")
    file(READ "${report}" text)
  endif()
  report_line(what "${text}" case)
  report_line(wrong "${text}" wrong)
  report_line(right "${text}" right)
  report_line(status "${text}" exit)
  report_line(line "${text}" stderr)
  if(what STREQUAL "")
    set(what "case ${index} of exercise ${exercise}")
  endif()
  error_text(wrote "${err}")
  if(result MATCHES "timeout")
    set(${var} "${what} did not return within ${TIME_LIMIT} s" PARENT_SCOPE)
  elseif(NOT wrong STREQUAL "")
    set(${var} "${wrong}" PARENT_SCOPE)
  elseif(NOT status STREQUAL "")
    if(result STREQUAL status AND err STREQUAL "${line}\n")
      set(${var} "" PARENT_SCOPE)
    elseif(result STREQUAL status)
      set(${var} "${what} wrote ${wrote} on standard error, but it should write \"${line}\" \
and a line end, as addEdge words it" PARENT_SCOPE)
    elseif(result MATCHES "^[0-9]+$")
      set(${var} "${what} ended the program with exit status ${result} after writing \
${wrote} on standard error, but it should stop it as addEdge does, with exit status ${status} \
after writing \"${line}\"" PARENT_SCOPE)
    else()
      set(${var} "${what} crashed (${result}), but it should stop the program as addEdge \
does, with exit status ${status} after writing \"${line}\"" PARENT_SCOPE)
    endif()
  elseif(result STREQUAL "0" AND right STREQUAL "right")
    set(${var} "" PARENT_SCOPE)
  elseif(result MATCHES "^[0-9]+$")
    set(${var} "${what} ended the program with exit status ${result} after writing ${wrote} \
on standard error" PARENT_SCOPE)
  else()
    set(${var} "${what} crashed (${result})" PARENT_SCOPE)
  endif()
endfunction()

set(failing 0)
set(numbers "")
foreach(program Lirvane Mordix)
  string(TOUPPER ${program} key)
  execute_process(COMMAND "${${key}}" list OUTPUT_VARIABLE listing ERROR_VARIABLE err
    RESULT_VARIABLE result INPUT_FILE "${no_input}" TIMEOUT ${TIME_LIMIT})
  if(NOT result STREQUAL "0")
    # It crashed before any case: a global of the program that fails as it starts, say.
    set(text_1_${program} "failing: the checks of ${program} did not start (${result})")
    list(APPEND numbers 1)
    math(EXPR failing "${failing} + 1")
    continue()
  endif()
  # Semicolons in the declarations would split the list.
  string(REPLACE ";" "<semicolon>" listing "${listing}")
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" listing "${listing}")
  foreach(row IN LISTS listing)
    string(REPLACE "<semicolon>" ";" row "${row}")
    if(NOT row MATCHES "^([0-9]+)\\|([^|]*)\\|([^|]*)\\|(.*)\\|([0-9]+)$")
      message(FATAL_ERROR "the checks of ${program} listed a line this script cannot read: ${row}")
    endif()
    set(number ${CMAKE_MATCH_1})
    set(title_${number} "${CMAKE_MATCH_2}")
    set(state "${CMAKE_MATCH_3}")
    set(detail "${CMAKE_MATCH_4}")
    set(count ${CMAKE_MATCH_5})
    list(APPEND numbers ${number})
    if(state STREQUAL "ready" AND count EQUAL 0)
      set(state "failing: the checks of ${program} have no case for exercise ${number}")
    elseif(state STREQUAL "ready")
      set(state "done")
      math(EXPR last "${count} - 1")
      foreach(index RANGE ${last})
        run_case(wrong "${${key}}" ${number} ${index})
        if(NOT wrong STREQUAL "")
          set(state "failing: ${wrong}")
          break()
        endif()
      endforeach()
    elseif(state STREQUAL "not started" OR state STREQUAL "failing")
      set(state "${state}: ${detail}")
    endif()
    if(state MATCHES "^failing")
      math(EXPR failing "${failing} + 1")
    endif()
    set(text_${number}_${program} "${state}")
  endforeach()
endforeach()

list(REMOVE_DUPLICATES numbers)
list(SORT numbers COMPARE NATURAL)
foreach(number IN LISTS numbers)
  foreach(program Lirvane Mordix)
    if(DEFINED text_${number}_${program})
      message("${number} ${title_${number}}, ${program}: ${text_${number}_${program}}")
    endif()
  endforeach()
endforeach()
message("6 measurements: run cmake --build ${BUILD_FOLDER} --target measure --parallel, then \
answer exercises/6-measure.md for your teacher")

if(MODE STREQUAL "grade" AND failing GREATER 0)
  message("grade-exercises: ${failing} failing")
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    cmake_language(EXIT 1)
  endif()
  # Before CMake 3.29 a script can fail only with an error of CMake's own.
  message(FATAL_ERROR "grade-exercises failed")
endif()
