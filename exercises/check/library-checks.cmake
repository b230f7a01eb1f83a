# The standard library's checks of the runners' lists: included by exercises/CMakeLists.txt, it
# appends to `runner_flags`, which must hold every flag of the runners' compile but these, and sets
# `graphs_library_checks` to what the standard library checks in Lirvane's lists: `iterators`
# (an iterator as well as an index), `indices` or `none`. The runners report it in their status.
# The standard library's own checks, chosen by the library the runners' compiler uses and, for
# libc++, by the version of its headers, both read here from the compiler with the runners'
# flags: Clang 19 on Debian 12 compiles with libc++ 14's. libstdc++'s debug mode; libc++'s
# debug mode up to 14 (it checks iterators too), its assertions from 15, its fast hardening mode
# from 18. Apple's libc++ before Xcode 16 is left alone: its checks need a part of the runtime
# that an older macOS may lack.
set(graphs_library_checks none)
# The runners need POSIX and GCC or Clang; elsewhere (Windows outside WSL) this adds nothing, and
# the check's lines say that the runners do not compile.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()
set(probe ${CMAKE_CURRENT_BINARY_DIR}/library-probe.cpp)
file(WRITE ${probe} "#include <cstddef>\n"
  "libcpp _LIBCPP_VERSION apple __apple_build_version__ glibcxx __GLIBCXX__\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${runner_flags} -E -P ${probe}
  RESULT_VARIABLE probed OUTPUT_VARIABLE preprocessed ERROR_VARIABLE probe_errors)
if(NOT probed STREQUAL "0")
  message(FATAL_ERROR "The exercises' check could not read which standard library "
                      "${CMAKE_CXX_COMPILER} uses:\n${probe_errors}")
endif()
if(preprocessed MATCHES "(^|\n)libcpp ([0-9]+) apple ([^ ]*) glibcxx")
  set(libcxx_version ${CMAKE_MATCH_2})
  set(apple_build ${CMAKE_MATCH_3})
  if(apple_build MATCHES "^[0-9]+$" AND apple_build LESS 16000000)
    # Left alone, as above.
  elseif(libcxx_version LESS 15000)
    list(APPEND runner_flags -D_LIBCPP_DEBUG=1)
    set(graphs_library_checks iterators)
  elseif(libcxx_version LESS 18000)
    list(APPEND runner_flags -D_LIBCPP_ENABLE_ASSERTIONS=1)
    set(graphs_library_checks indices)
  else()
    list(APPEND runner_flags -D_LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_FAST)
    set(graphs_library_checks indices)
  endif()
elseif(preprocessed MATCHES "(^|\n)libcpp _LIBCPP_VERSION apple [^ ]* glibcxx [0-9]+")
  list(APPEND runner_flags -D_GLIBCXX_DEBUG)
  set(graphs_library_checks iterators)
endif()
list(APPEND runner_flags -DGRAPHS_LIBRARY_CHECKS=${graphs_library_checks})
