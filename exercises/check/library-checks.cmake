# The runners' guards that come from the compiler: included by exercises/CMakeLists.txt, it appends
# to `runner_flags`, which must hold every flag of the runners' compile but these.
# - Every read of Mordix's matrix checks its column: a cell outside a row traps, whatever the
#   program does with the value. -O0, so that every read the program writes is made, and a row
#   outside the matrix meets the pages around it.
# - libc++'s own checks of the lists, chosen by the version of its headers, read here from the
#   compiler with the runners' flags: Clang 19 on Debian 12 compiles with libc++ 14's. Debug mode
#   up to 14 (it checks iterators too), assertions from 15, the fast hardening mode from 18.
#   Apple's libc++ before Xcode 16 is left alone: its checks need a part of the runtime that an
#   older macOS may lack. libstdc++'s are chosen in lirvane_runner.cpp itself.
# The runners need POSIX and GCC or Clang; elsewhere (Windows outside WSL) this adds nothing, and
# the check's lines say that the runners do not compile.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()
list(APPEND runner_flags -O0 -fsanitize=bounds -fsanitize-undefined-trap-on-error)

set(probe ${CMAKE_CURRENT_BINARY_DIR}/library-probe.cpp)
file(WRITE ${probe} "#include <cstddef>\nlibcpp _LIBCPP_VERSION apple __apple_build_version__\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${runner_flags} -E ${probe}
  RESULT_VARIABLE probed OUTPUT_VARIABLE preprocessed ERROR_VARIABLE probe_errors)
if(NOT probed STREQUAL "0")
  message(FATAL_ERROR "The exercises' check could not read which standard library "
                      "${CMAKE_CXX_COMPILER} uses:\n${probe_errors}")
endif()
if(preprocessed MATCHES "\nlibcpp ([0-9]+) apple ([^\n]*)")
  set(libcxx_version ${CMAKE_MATCH_1})
  set(apple_build ${CMAKE_MATCH_2})
  if(apple_build MATCHES "^[0-9]+$" AND apple_build LESS 16000000)
    # Left alone, as above.
  elseif(libcxx_version LESS 15000)
    list(APPEND runner_flags -D_LIBCPP_DEBUG=1)
  elseif(libcxx_version LESS 18000)
    list(APPEND runner_flags -D_LIBCPP_ENABLE_ASSERTIONS=1)
  else()
    list(APPEND runner_flags -D_LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_FAST)
  endif()
endif()
