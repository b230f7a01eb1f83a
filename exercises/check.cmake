# Prints one line per exercise and program, in the order of the exercises: "not started" with
# the declaration to write, "failing" with the first wrong case, "done", "does not compile" or
# "error", each ready one with how many cases ran. Run as
#   cmake -DJUDGE=<judge> -DCASES=<folder of lirvane.cases and mordix.cases>
#         -DLIRVANE=<runner> | -DLIRVANE_ERRORS=<compiler output>   (the same for MORDIX)
#         [-DHIDDEN=<folder>] [-DLAUNCHER=<command;arguments>] [-DRESULTS=<file>]
#         -DMODE=check|grade -DSCRATCH=<folder> -DTIME_LIMIT=<seconds> -DBUILD_FOLDER=<folder>
#         -P check.cmake
# A runner holds a program's source; this script, which is trusted, starts it once per case, with
# LAUNCHER in front, stopped after TIME_LIMIT seconds, its standard output and error in files of
# SCRATCH. The judge, built without any program's source, plans the cases and compares what the
# runners observed with its model. An errors file that is given and not empty means that the
# program did not compile, whatever runner is given too. MODE=check exits with 0; MODE=grade
# exits with 1 when any line is failing, errors or does not compile. A malformed hidden-cases
# file stops it before any program is judged, with exit status 2 (1 before CMake 3.29).
cmake_minimum_required(VERSION 3.20...3.31)

# Exits with `status`; before CMake 3.29 a script can fail only with an error of CMake's own.
function(leave status why)
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    cmake_language(EXIT ${status})
  endif()
  message(FATAL_ERROR "${why}")
endfunction()

foreach(needed JUDGE CASES SCRATCH TIME_LIMIT MODE)
  if(NOT DEFINED ${needed} OR "${${needed}}" STREQUAL "")
    message("check.cmake: -D${needed}=... is missing")
    leave(2 "check.cmake could not run")
  endif()
endforeach()

file(MAKE_DIRECTORY "${SCRATCH}")
# What an earlier run left, so that nothing of it is read as this run's.
file(GLOB old "${SCRATCH}/lirvane-*" "${SCRATCH}/mordix-*" "${SCRATCH}/lines.txt"
  "${SCRATCH}/results.tsv" "${SCRATCH}/failing.txt")
if(old)
  file(REMOVE ${old})
endif()
# Standard input for every run: empty, so that a read does not wait for the time limit.
set(no_input "${SCRATCH}/no-input.txt")
file(WRITE "${no_input}" "")

# Runs `runner` with `arguments` under the launcher, in SCRATCH; `var` is how it ended: its exit status, a
# signal's words, or "Process terminated due to timeout". What it prints goes to `base`.out and
# `base`.err.
function(run var base runner)
  execute_process(COMMAND ${LAUNCHER} "${runner}" ${ARGN} WORKING_DIRECTORY "${SCRATCH}"
    INPUT_FILE "${no_input}" OUTPUT_FILE "${base}.out" ERROR_FILE "${base}.err"
    RESULT_VARIABLE result TIMEOUT ${TIME_LIMIT})
  set(${var} "${result}" PARENT_SCOPE)
endfunction()

set(programs lirvane mordix)
foreach(key IN LISTS programs)
  string(TOUPPER ${key} upper)
  set(errors "")
  if(EXISTS "${${upper}_ERRORS}")
    file(SIZE "${${upper}_ERRORS}" size)
    if(size GREATER 0)
      set(errors "${${upper}_ERRORS}")
    endif()
  endif()
  if(NOT errors STREQUAL "")
    configure_file("${errors}" "${SCRATCH}/${key}-errors.txt" COPYONLY)
    file(WRITE "${SCRATCH}/${key}-how.txt" "errors\n")
  elseif("${${upper}}" STREQUAL "")
    file(WRITE "${SCRATCH}/${key}-how.txt" "no runner was given\n")
  else()
    set(runner_${key} "${${upper}}")
    run(result "${SCRATCH}/${key}-status" "${${upper}}" status "${SCRATCH}/${key}-status.txt")
    if(result STREQUAL "0")
      file(WRITE "${SCRATCH}/${key}-how.txt" "started\n")
    else()
      file(WRITE "${SCRATCH}/${key}-how.txt" "${result}\n")
    endif()
  endif()
endforeach()

# The cases, checked and written one per file, before anything is judged.
execute_process(COMMAND "${JUDGE}" plan "${SCRATCH}" "${CASES}" "${HIDDEN}"
  RESULT_VARIABLE result ERROR_VARIABLE complaint)
if(NOT result STREQUAL "0")
  string(STRIP "${complaint}" complaint)
  message("${complaint}")
  leave(2 "check.cmake could not judge: the cases are malformed")
endif()

foreach(key IN LISTS programs)
  if(NOT DEFINED runner_${key})
    continue()
  endif()
  file(STRINGS "${SCRATCH}/${key}-plan.txt" planned)
  set(ran "")
  set(timed_out "")
  foreach(entry IN LISTS planned)
    string(REPLACE " " ";" entry "${entry}")
    list(GET entry 0 index)
    list(GET entry 1 exercise)
    # After a function's first case that hits the time limit, its other cases are not run.
    if(exercise IN_LIST timed_out)
      string(APPEND ran "${index} skipped\n")
      continue()
    endif()
    set(base "${SCRATCH}/${key}-${index}")
    run(result "${base}" "${runner_${key}}" run "${SCRATCH}/${key}-case-${index}.txt"
      "${base}.observed")
    if(result MATCHES "timeout")
      list(APPEND timed_out ${exercise})
    endif()
    string(APPEND ran "${index} ${result}\n")
  endforeach()
  file(WRITE "${SCRATCH}/${key}-ran.txt" "${ran}")
endforeach()

execute_process(COMMAND "${JUDGE}" verdict "${SCRATCH}" "${CASES}" "${HIDDEN}" ${TIME_LIMIT}
  RESULT_VARIABLE result ERROR_VARIABLE complaint)
if(NOT result STREQUAL "0")
  string(STRIP "${complaint}" complaint)
  message("${complaint}")
  leave(2 "check.cmake could not judge")
endif()

file(READ "${SCRATCH}/lines.txt" lines)
string(REGEX REPLACE "\n$" "" lines "${lines}")
message("${lines}")
message("6 measurements: run cmake --build ${BUILD_FOLDER} --target measure --parallel, then \
answer exercises/6-measure.md for your teacher")
if(DEFINED RESULTS AND NOT RESULTS STREQUAL "")
  configure_file("${SCRATCH}/results.tsv" "${RESULTS}" COPYONLY)
endif()

file(STRINGS "${SCRATCH}/failing.txt" failing)
if(MODE STREQUAL "grade" AND failing GREATER 0)
  message("grade-exercises: ${failing} failing")
  leave(1 "grade-exercises failed")
endif()
