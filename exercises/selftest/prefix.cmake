# The runners' precompiled header (compile-runner.cmake's PREFIX): made once and kept, made again
# when the flags or a header change, never the cause of a failed compile, made at most once by a
# compiler that cannot make it, and a program's errors through it the same as without it. Run as
#   cmake -DCOMPILER=<c++> -DFLAGS=<list> -DCHECK=<exercises/check> -DPROGRAM=<Lirvane/main.cpp>
#         -DSCRATCH=<folder> -P prefix.cmake
cmake_minimum_required(VERSION 3.20...3.31)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/check")
file(GLOB headers "${CHECK}/*.h")
file(COPY ${headers} DESTINATION "${SCRATCH}/check")
file(GLOB headers "${SCRATCH}/check/*.h")
set(prefix "${SCRATCH}/prefix")

# Compiles Lirvane's runner on `program` into <SCRATCH>/<name>, its messages in <name>-errors.txt;
# ARGN: PLAIN for no precompiled header, else more flags.
function(compile name program)
  set(flags "${FLAGS}")
  set(with -DPREFIX=${prefix})
  foreach(argument IN LISTS ARGN)
    if(argument STREQUAL "PLAIN")
      set(with "")
    else()
      list(APPEND flags "${argument}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DCOMPILER=${compiler} "-DFLAGS=${flags}"
    -DSOURCE=${CHECK}/lirvane_runner.cpp "-DHEADERS=${headers}" -DPROGRAM=${program}
    -DTREE=${SCRATCH}/${name}.tree -DOUTPUT=${SCRATCH}/${name}
    -DERRORS=${SCRATCH}/${name}-errors.txt ${with}
    -P ${CMAKE_CURRENT_LIST_DIR}/../compile-runner.cmake
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result STREQUAL "0")
    message(FATAL_ERROR "compile-runner.cmake failed (${result}) for ${name}")
  endif()
endfunction()

# Fails unless the runner `name` was built and its compile wrote nothing.
function(expect_built name)
  file(READ "${SCRATCH}/${name}-errors.txt" errors)
  if(NOT EXISTS "${SCRATCH}/${name}" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${name}: the runner was not built, or its compile wrote:\n${errors}")
  endif()
endfunction()

# Fails unless the folder holds the header (`made`) or not, and the mark left in it is still there
# (`kept`: not made again) or not.
function(expect what made kept)
  if(EXISTS "${prefix}/prefix.h.gch")
    set(has TRUE)
  else()
    set(has FALSE)
  endif()
  if(EXISTS "${prefix}/mark")
    set(marked TRUE)
  else()
    set(marked FALSE)
  endif()
  if(NOT has STREQUAL made OR NOT marked STREQUAL kept)
    message(FATAL_ERROR "${what}: the precompiled header is there: ${has} (expected ${made}), "
                        "kept: ${marked} (expected ${kept})")
  endif()
  file(WRITE "${prefix}/mark" "")
endfunction()

set(compiler "${COMPILER}")
compile(first ${PROGRAM})
expect_built(first)
expect("the first compile" TRUE FALSE)
compile(again ${PROGRAM})
expect_built(again)
expect("a compile with the same flags and headers" TRUE TRUE)
compile(flag ${PROGRAM} -DGRAPHS_PREFIX_TEST=1)
expect_built(flag)
expect("a compile with one more flag" TRUE FALSE)
file(READ "${prefix}/stamp" stamp)
string(FIND "${stamp}" "-DGRAPHS_PREFIX_TEST=1" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the stamp does not hold the flags:\n${stamp}")
endif()
file(APPEND "${SCRATCH}/check/guard.h" "// changed\n")
compile(header ${PROGRAM} -DGRAPHS_PREFIX_TEST=1)
expect_built(header)
expect("a compile after a header changed" TRUE FALSE)

# A header that the compiler cannot read: GCC passes over it, Clang stops, and the compile is
# made again without it.
file(WRITE "${prefix}/prefix.h.gch" "not a precompiled header\n")
compile(broken ${PROGRAM} -DGRAPHS_PREFIX_TEST=1)
expect_built(broken)

# A program whose error the system's headers explain: its messages are those of a compile
# without the header, and name nothing of its folder.
file(READ "${PROGRAM}" text)
string(REPLACE "\nint main(" "\nint write = 3;\nint main(" clash "${text}")
if(clash STREQUAL text)
  message(FATAL_ERROR "${PROGRAM} has no line starting `int main(`")
endif()
file(WRITE "${SCRATCH}/clash/Lirvane/main.cpp" "${clash}")
compile(clash-plain ${SCRATCH}/clash/Lirvane/main.cpp PLAIN)
compile(clash ${SCRATCH}/clash/Lirvane/main.cpp)
file(READ "${SCRATCH}/clash-plain-errors.txt" plain)
file(READ "${SCRATCH}/clash-errors.txt" through)
string(FIND "${through}" "int write = 3;" quoted)
string(FIND "${through}" "${prefix}" named)
if(quoted EQUAL -1 OR NOT named EQUAL -1 OR NOT through STREQUAL plain)
  message(FATAL_ERROR "the clash's messages through the header:\n${through}\nwithout it:\n${plain}")
endif()

# A compiler that cannot make a precompiled header is asked once, and the runners still compile.
file(REMOVE_RECURSE "${prefix}")
set(compiler "${SCRATCH}/no-header-c++")
file(WRITE "${compiler}" "#!/bin/sh\ncase \" $* \" in\n*\" c++-header \"*)\n"
  "    echo asked >>'${SCRATCH}/asked'\n    exit 1 ;;\nesac\nexec '${COMPILER}' \"$@\"\n")
file(CHMOD "${compiler}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
compile(without ${PROGRAM})
compile(without-again ${PROGRAM})
expect_built(without)
expect_built(without-again)
file(READ "${SCRATCH}/asked" asked)
if(NOT asked STREQUAL "asked\n" OR EXISTS "${prefix}/prefix.h.gch")
  message(FATAL_ERROR "a compiler that cannot make the header was asked:\n${asked}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
