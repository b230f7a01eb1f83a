# Compiles one runner, a program's source inside, as one command, so that a program that does not
# compile fails neither the build nor the other program's runner: the compiler's output goes to
# ERRORS, empty when the runner was built. Run as
#   cmake -DCOMPILER=<c++> -DFLAGS=<list> -DSOURCE=<runner.cpp> -DHEADERS=<list of headers>
#         -DPROGRAM=<Program>/main.cpp -DTREE=<folder> [-DVERTICES=<n>] -DOUTPUT=<runner>
#         -DERRORS=<file> [-DPREFIX=<folder>] -P compile-runner.cmake
# The compile happens in TREE, made afresh with the runner's sources and the program's file alone,
# so that an #include of the program's reaches nothing else of the project. With VERTICES, the
# number in the program's line that sets vertexCount (`constexpr int vertexCount = N;`) is
# rewritten to that size first. With PREFIX, what the runner holds before the program (the text
# above its `#define main` line: its system headers and its own, each guarded against a second
# inclusion) is compiled once into a precompiled header in that folder, and each compile takes it
# with -include; the runner's own #includes of those headers then add nothing, so it compiles as
# without it, only sooner. The folder is made again when the compiler, the flags, that text or the
# headers change, under a lock, since every runner of one program shares it.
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
set(plain_flags "${FLAGS}")
if(DEFINED PREFIX)
  file(READ "${SOURCE}" runner)
  string(FIND "${runner}" "\n#define main " at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${runner}" 0 ${at} prefix)
    find_program(compiler_path "${COMPILER}")
    file(TIMESTAMP "${compiler_path}" compiler_time)
    set(stamp "${compiler_path} ${compiler_time}\n${FLAGS}\n${prefix}\n")
    foreach(header IN LISTS HEADERS)
      file(SHA256 "${header}" hash)
      string(APPEND stamp "${header} ${hash}\n")
    endforeach()
    set(made "")
    file(LOCK "${PREFIX}.lock" TIMEOUT 600 RESULT_VARIABLE locked)
    if(locked STREQUAL "0" AND EXISTS "${PREFIX}/stamp")
      file(READ "${PREFIX}/stamp" made)
    endif()
    if(locked STREQUAL "0" AND NOT made STREQUAL stamp)
      file(REMOVE_RECURSE "${PREFIX}")
      file(MAKE_DIRECTORY "${PREFIX}")
      file(COPY ${HEADERS} DESTINATION "${PREFIX}")
      file(WRITE "${PREFIX}/prefix.h" "${prefix}\n")
      # GCC and Clang both find prefix.h.gch beside the prefix.h that -include names.
      # Named by its whole path, so that a message through the header names its folder.
      execute_process(COMMAND "${COMPILER}" ${FLAGS} -I. -x c++-header
        -o "${PREFIX}/prefix.h.gch" "${PREFIX}/prefix.h"
        WORKING_DIRECTORY "${PREFIX}" RESULT_VARIABLE compiled OUTPUT_QUIET ERROR_QUIET)
      if(NOT compiled STREQUAL "0")
        file(REMOVE "${PREFIX}/prefix.h.gch")
      endif()
      # Written last, and after a failure too, so that a compiler that cannot make one is not
      # asked again for every runner.
      file(WRITE "${PREFIX}/stamp" "${stamp}")
      set(made "${stamp}")
    endif()
    if(made STREQUAL stamp AND EXISTS "${PREFIX}/prefix.h.gch")
      list(APPEND FLAGS -include "${PREFIX}/prefix.h")
    endif()
    if(locked STREQUAL "0")
      file(LOCK "${PREFIX}.lock" RELEASE)
    endif()
  endif()
endif()
# A compile whose messages name the precompiled header's folder is made again without it, and
# only that compile's messages are kept: an error the header caused, such as a header of the
# system changed since it was made, is never taken for the program's. When the compile without it
# succeeds, the header was at fault, and the next compile makes it again.
set(first_result "")
while(TRUE)
  execute_process(COMMAND "${COMPILER}" ${FLAGS} -I. -o "${OUTPUT}" "${source}"
    WORKING_DIRECTORY "${TREE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
  string(FIND "${printed}" "${PREFIX}/" named)
  if(NOT DEFINED PREFIX OR FLAGS STREQUAL plain_flags OR named EQUAL -1)
    break()
  endif()
  set(first_result "${result}")
  set(FLAGS "${plain_flags}")
endwhile()
if(NOT first_result STREQUAL "" AND NOT first_result STREQUAL "0" AND result STREQUAL "0")
  file(REMOVE "${PREFIX}/stamp")
endif()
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
