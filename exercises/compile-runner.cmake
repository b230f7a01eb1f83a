# Compiles one runner, a program's source inside, as one command, so that a program that does not
# compile fails neither the build nor the other program's runner: the compiler's output goes to
# ERRORS, empty when the runner was built. Run as
#   cmake -DCOMPILER=<c++> -DFLAGS=<list> -DSOURCE=<runner.cpp> -DOUTPUT=<runner> -DERRORS=<file>
#         -P compile-runner.cmake
# in the folder that holds the program's folder, which FLAGS gives as -I.
cmake_minimum_required(VERSION 3.20...3.31)
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${COMPILER}" ${FLAGS} -o "${OUTPUT}" "${SOURCE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
if(NOT printed STREQUAL "")
  # The warnings, or the errors of which the exercises' lines quote the first.
  message("${printed}")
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
