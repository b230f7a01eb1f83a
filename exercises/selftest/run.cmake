# One test of the exercises' check: runs check.cmake in MODE (check or grade) on the check
# programs LIRVANE and MORDIX, and fails unless it prints exactly the lines of EXPECTED, then
# TAIL if given, and exits with STATUS. Before CMake 3.29 a failing grade ends with an error of
# CMake's own, which is left out of the comparison.
cmake_minimum_required(VERSION 3.20...3.31)
execute_process(COMMAND ${CMAKE_COMMAND} -DLIRVANE=${LIRVANE} -DMORDIX=${MORDIX} -DMODE=${MODE}
    -DSCRATCH=${SCRATCH} -DTIME_LIMIT=1 -DBUILD_FOLDER=build -P ${CHECK_SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE printed RESULT_VARIABLE result)
string(REGEX REPLACE "CMake Error at [^\n]*\n  grade-exercises failed\n+$" "" printed "${printed}")
file(READ "${EXPECTED}" expected)
if(DEFINED TAIL)
  string(APPEND expected "${TAIL}\n")
endif()
set(failures "")
if(NOT printed STREQUAL expected)
  string(APPEND failures "it printed:\n${printed}\ninstead of:\n${expected}\n")
endif()
if(NOT out STREQUAL "")
  string(APPEND failures "it wrote on standard output, which it should leave alone:\n${out}\n")
endif()
if(NOT result STREQUAL STATUS)
  string(APPEND failures "it exited with ${result}, not ${STATUS}\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${MODE} on ${LIRVANE} and ${MORDIX}: ${failures}")
endif()
