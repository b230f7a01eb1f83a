# Compiles one runner, a program's source inside, as one command, so that a program that does not
# compile fails neither the build nor the other program's runner: the compiler's output goes to
# ERRORS, empty when the runner was built. Run as
#   cmake -DCOMPILER=<c++> -DFLAGS=<list> -DSOURCE=<runner.cpp> -DHEADERS=<list of headers>
#         -DPROGRAM=<Program>/main.cpp -DTREE=<folder> [-DVERTICES=<n>] -DOUTPUT=<runner>
#         -DERRORS=<file> -P compile-runner.cmake
# The compile happens in TREE, made afresh with the runner's sources and the program's file alone,
# so that an #include of the program's reaches nothing else of the project. With VERTICES, the
# number in the program's line that sets vertexCount (`constexpr int vertexCount = N;`) is
# rewritten to that size first.
cmake_minimum_required(VERSION 3.20...3.31)
file(REMOVE "${OUTPUT}")
file(REMOVE_RECURSE "${TREE}")
get_filename_component(folder "${PROGRAM}" DIRECTORY)
get_filename_component(folder "${folder}" NAME)
file(MAKE_DIRECTORY "${TREE}/${folder}")
file(COPY "${SOURCE}" ${HEADERS} DESTINATION "${TREE}")
file(READ "${PROGRAM}" text)
if(DEFINED VERTICES)
  string(REGEX REPLACE "(\n[^\n=]*vertexCount[ \t]*=[ \t]*)[0-9]+" "\\1${VERTICES}" rewritten
    "${text}")
  if(rewritten STREQUAL text)
    file(WRITE "${ERRORS}" "${folder}/main.cpp:1: error: no line such as `constexpr int "
      "vertexCount = 4;` to rewrite to ${VERTICES}, a size these checks judge Mordix at too\n")
    return()
  endif()
  set(text "${rewritten}")
endif()
file(WRITE "${TREE}/${folder}/main.cpp" "${text}")
get_filename_component(source "${SOURCE}" NAME)
execute_process(COMMAND "${COMPILER}" ${FLAGS} -I. -o "${OUTPUT}" "${source}"
  WORKING_DIRECTORY "${TREE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
if(NOT printed STREQUAL "")
  # The warnings, or the errors of which the exercises' lines quote the first; in the build's
  # output, no more than its first 64 KB.
  string(LENGTH "${printed}" length)
  if(length GREATER 65536)
    string(SUBSTRING "${printed}" 0 65536 shown)
    message("${shown}\n... (${length} characters in all, in ${ERRORS})")
  else()
    message("${printed}")
  endif()
endif()
if(result STREQUAL "0")
  file(WRITE "${ERRORS}" "")
else()
  file(REMOVE "${OUTPUT}")
  if(printed STREQUAL "")
    set(printed "${COMPILER} failed (${result}) and wrote nothing")
  endif()
  file(WRITE "${ERRORS}" "${printed}")
endif()
