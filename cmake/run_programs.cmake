# Runs every program in turn, showing what each prints and how it ended, and fails at the end if
# any of them failed, so that one broken program does not hide the others.
#
#   cmake -DPROGRAMS=A,B -DA_PATH=... -DB_PATH=... -P run_programs.cmake
cmake_minimum_required(VERSION 3.20...3.31)

string(REPLACE "," ";" programs "${PROGRAMS}")
# Written to standard output, where the programs write, so that the lines stay in order.
function(say text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
endfunction()

set(failed)
foreach(program IN LISTS programs)
  say("== ${program} ==")
  # Standard output and standard error go straight to the terminal, as when run by hand.
  execute_process(COMMAND "${${program}_PATH}" RESULT_VARIABLE result)
  if(result MATCHES "^[0-9]+$")
    say("== ${program}: exit status ${result} ==")
  else()
    # A program killed by a signal has no exit status; CMake names what ended it instead.
    say("== ${program}: was killed by a signal (${result}) ==")
  endif()
  if(NOT result STREQUAL "0")
    list(APPEND failed ${program})
  endif()
endforeach()

# From CMake 3.29 on, a script can fail without adding an error of CMake's own.
if(failed)
  string(JOIN ", " failed_names ${failed})
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    say("failed: ${failed_names}")
    cmake_language(EXIT 1)
  endif()
  message(FATAL_ERROR "failed: ${failed_names}")
endif()
