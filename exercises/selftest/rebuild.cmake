# One test of the exercises' check in a student's build, without the check's own tests: in a copy
# of the project, check-exercises reads Lirvane's hasEdge not started; after Lirvane/main.cpp is
# replaced by SOLVED, the same build folder's check-exercises must read it done, so the runner
# was compiled again after the edit. Run as
#   cmake -DSOURCE=<project> -DSOLVED=<Lirvane/main.cpp> -DSCRATCH=<folder> -DGENERATOR=<name>
#         -P rebuild.cmake
cmake_minimum_required(VERSION 3.20...3.31)
file(REMOVE_RECURSE "${SCRATCH}")
set(tree "${SCRATCH}/tree")
file(MAKE_DIRECTORY "${tree}")
file(COPY "${SOURCE}/CMakeLists.txt" "${SOURCE}/cmake" "${SOURCE}/Lirvane" "${SOURCE}/Mordix"
  "${SOURCE}/Tandrel" DESTINATION "${tree}")
file(COPY "${SOURCE}/exercises" DESTINATION "${tree}" PATTERN selftest EXCLUDE)
set(build "${SCRATCH}/build")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${tree}" -B "${build}" -G "${GENERATOR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result STREQUAL "0")
  message(FATAL_ERROR "the copy did not configure:\n${out}")
endif()
function(check want)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target check-exercises
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${want}" at)
  if(NOT result STREQUAL "0" OR at EQUAL -1)
    message(FATAL_ERROR "check-exercises did not print \"${want}\":\n${out}")
  endif()
endfunction()
check("\n1 hasEdge, Lirvane: not started: write bool hasEdge(")
configure_file("${SOLVED}" "${tree}/Lirvane/main.cpp" COPYONLY)
check("\n1 hasEdge, Lirvane: done (")
file(REMOVE_RECURSE "${SCRATCH}")
