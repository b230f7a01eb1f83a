# The check's own tests, included by exercises/CMakeLists.txt. Each copy of the programs is a
# folder of the build holding Lirvane/main.cpp and Mordix/main.cpp, with its runners built with
# the project; each test runs the judge on them and compares its lines with
# selftest/expected/<test>.txt, written out by hand.
set(selftest ${CMAKE_CURRENT_SOURCE_DIR}/selftest)
set(solutions ${PROJECT_SOURCE_DIR}/teacher/solutions)
set(copies ${CMAKE_CURRENT_BINARY_DIR}/copies)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Lirvane/main.cpp ${PROJECT_SOURCE_DIR}/Mordix/main.cpp
  ${selftest}/wrong.txt ${selftest}/lirvane_kinds.inc ${selftest}/mordix_kinds.inc
  ${selftest}/forged.inc ${selftest}/late-report.inc ${selftest}/read-cases.inc
  ${selftest}/judge-included.inc ${selftest}/forged-status.inc ${selftest}/dies-early.inc)

# Writes `text` as <copies>/<copy>/<Program>/main.cpp, only where it changed, so that a configure
# rebuilds nothing.
function(graphs_write_copy copy program text)
  set(path ${copies}/${copy}/${program}/main.cpp)
  file(WRITE ${path}.new "${text}")
  configure_file(${path}.new ${path} COPYONLY)
endfunction()

# The runners of a copy whose programs are in `tree`.
function(graphs_copy_runners copy tree)
  graphs_runners(${copy} ${tree} ALL)
endfunction()

graphs_copy_runners(solved-1-3 ${solutions}/exercises-1-3)
graphs_copy_runners(solved-1-5 ${solutions}/exercises-1-5)

# The wrong answers of selftest/wrong.txt, each copy with all its edits made at once.
# Its semicolons stand as <semicolon> until a line is edited, so that no list splits them.
file(READ ${selftest}/wrong.txt rows)
string(REPLACE ";" "<semicolon>" rows "${rows}")
string(REPLACE "\n" ";" rows "${rows}")
list(FILTER rows INCLUDE REGEX "^[^#].* @ ")
set(wrong_copies "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "^([^ ]+) @ ([^ ]+) @ (.+) @ (.+)$" matched "${row}")
  if(NOT matched)
    message(FATAL_ERROR "selftest/wrong.txt: a line is not copy @ program @ line @ line: ${row}")
  endif()
  set(copy ${CMAKE_MATCH_1})
  set(program ${CMAKE_MATCH_2})
  list(APPEND wrong_copies ${copy})
  list(APPEND edits_${copy}_${program} "${CMAKE_MATCH_3}" "${CMAKE_MATCH_4}")
endforeach()
list(REMOVE_DUPLICATES wrong_copies)
foreach(copy IN LISTS wrong_copies)
  if(copy MATCHES "^(plain|gap)-")
    set(base ${solutions}/exercises-1-3)
  else()
    set(base ${solutions}/exercises-1-5)
  endif()
  foreach(program Lirvane Mordix)
    file(READ ${base}/${program}/main.cpp text)
    # Each line is marked first and replaced after, so that one edit's new line is never
    # taken for another's old one.
    set(marks "")
    set(index 0)
    while(DEFINED edits_${copy}_${program})
      list(LENGTH edits_${copy}_${program} length)
      if(length EQUAL 0)
        break()
      endif()
      list(POP_FRONT edits_${copy}_${program} old new)
      string(REPLACE "<semicolon>" ";" old "${old}")
      string(FIND "${text}" "${old}" first)
      string(FIND "${text}" "${old}" last REVERSE)
      if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "selftest/wrong.txt: ${copy}: ${base}/${program}/main.cpp has not "
                            "exactly one line reading: ${old}")
      endif()
      string(REPLACE "${old}" "@edit${index}@" text "${text}")
      list(APPEND marks "${new}")
      math(EXPR index "${index} + 1")
    endwhile()
    set(index 0)
    foreach(new IN LISTS marks)
      string(REPLACE "<semicolon>" ";" new "${new}")
      string(REPLACE "@edit${index}@" "${new}" text "${text}")
      math(EXPR index "${index} + 1")
    endforeach()
    graphs_write_copy(${copy} ${program} "${text}")
  endforeach()
  graphs_copy_runners(${copy} ${copies}/${copy})
endforeach()

# Other ways of failing, planted in the programs as shipped: a crash, a loop, an early exit, a
# name not callable as asked, an Entry and a Cell of the wrong type (selftest/*_kinds.inc).
file(READ ${PROJECT_SOURCE_DIR}/Lirvane/main.cpp lirvane)
file(READ ${PROJECT_SOURCE_DIR}/Mordix/main.cpp mordix)
if(NOT mordix MATCHES "\nusing Cell = int;\r?\n")
  message(FATAL_ERROR "GRAPHS_TEST_EXERCISES needs Mordix/main.cpp as shipped, with its line "
                      "`using Cell = int;`")
endif()
string(REGEX REPLACE "\nusing Cell = int;(\r?)\n" "\nusing Cell = char;\\1\n" char_mordix
  "${mordix}")
file(READ ${selftest}/lirvane_kinds.inc kinds)
graphs_write_copy(kinds Lirvane "${lirvane}\n${kinds}")
file(READ ${selftest}/mordix_kinds.inc kinds)
graphs_write_copy(kinds Mordix "${char_mordix}\n${kinds}")
graphs_copy_runners(kinds ${copies}/kinds)

# A forgery: a Lirvane whose wrong hasEdge comes with redefined names and a static initialiser;
# Mordix solved.
file(READ ${selftest}/forged.inc forged)
graphs_write_copy(forged Lirvane "${lirvane}\n${forged}")
file(READ ${solutions}/exercises-1-3/Mordix/main.cpp solved_mordix)
graphs_write_copy(forged Mordix "${solved_mordix}")
graphs_copy_runners(forged ${copies}/forged)

# Forgeries and leaks planted in a solved Lirvane beside a solved Mordix, each in
# selftest/<copy>.inc: a report after the end mark, a read of the other cases, the judge's source
# included, an end in a static initialiser; and in Lirvane as shipped, a status forged by a
# static initialiser.
file(READ ${solutions}/exercises-1-3/Lirvane/main.cpp solved_lirvane)
foreach(copy late-report read-cases judge-included forged-status dies-early)
  file(READ ${selftest}/${copy}.inc planted)
  if(copy STREQUAL "forged-status")
    graphs_write_copy(${copy} Lirvane "${lirvane}\n${planted}")
  else()
    graphs_write_copy(${copy} Lirvane "${solved_lirvane}\n${planted}")
  endif()
  graphs_write_copy(${copy} Mordix "${solved_mordix}")
  graphs_copy_runners(${copy} ${copies}/${copy})
endforeach()
# Mordix at a size the exercises invite, vertexCount 300 with bool cells, judged at that size.
file(READ ${solutions}/exercises-1-5/Mordix/main.cpp final_mordix)
string(REPLACE "constexpr int vertexCount = 4;" "constexpr int vertexCount = 300;" large_mordix
  "${final_mordix}")
file(READ ${solutions}/exercises-1-5/Lirvane/main.cpp final_lirvane)
graphs_write_copy(large-mordix Lirvane "${final_lirvane}")
graphs_write_copy(large-mordix Mordix "${large_mordix}")
graphs_copy_runners(large-mordix ${copies}/large-mordix)
# A Mordix whose vertexCount is set in a way the check cannot rewrite to its other size.
string(REPLACE "constexpr int vertexCount = 4;" "constexpr int vertexCount{4};" unsized_mordix
  "${solved_mordix}")
graphs_write_copy(unsized Lirvane "${solved_lirvane}")
graphs_write_copy(unsized Mordix "${unsized_mordix}")
graphs_copy_runners(unsized ${copies}/unsized)
# A Lirvane whose errors run to 10 MB, the first of them 40,000 characters long.
string(REPEAT "a" 40000 long_name)
set(huge "${solved_lirvane}\n")
foreach(i RANGE 1 130)
  string(APPEND huge "int huge${i} = ${long_name};\n")
endforeach()
graphs_write_copy(huge-errors Lirvane "${huge}")
graphs_write_copy(huge-errors Mordix "${solved_mordix}")
graphs_copy_runners(huge-errors ${copies}/huge-errors)

# A Lirvane that does not compile beside a Mordix solved.
string(REPLACE "    addEdge(adjList, 2, 3);" "    addEdge(adjList, 2, three);" broken "${lirvane}")
graphs_write_copy(broken Lirvane "${broken}")
graphs_write_copy(broken Mordix "${solved_mordix}")
graphs_copy_runners(broken ${copies}/broken)

# name | the runners' copy | expected lines | mode | exit status | more arguments for run.cmake,
# apart by &
set(cases
  "as_shipped.check|runner|as-shipped.txt|check|0|"
  "as_shipped.grade|runner|as-shipped.txt|grade|0|"
  "solved_1_3.check|solved-1-3|solved-1-3.txt|check|0|"
  "solved_1_5.grade|solved-1-5|solved-1-5.txt|grade|0|"
  "solved_1_5.hidden|solved-1-5|solved-hidden.txt|grade|0|-DHIDDEN=${selftest}/hidden"
  "solved_1_5.wide|solved-1-5|solved-wide.txt|check|0|-DHIDDEN=${selftest}/wide"
  "plain_g.hidden|plain-g|plain-g-hidden.txt|grade|1|-DHIDDEN=${selftest}/hidden&-DPOINTS=${CMAKE_CURRENT_SOURCE_DIR}/grade/points.txt&-DRESULTS_EXPECTED=${selftest}/expected/plain-g-hidden.json"
  "malformed.grade|solved-1-5|malformed.txt|grade|2|-DHIDDEN=malformed&-DWORKDIR=${selftest}&-DSTDERR_EXPECTED=${selftest}/expected/malformed.err"
  "kinds.check|kinds|kinds.txt|check|0|-DTIME_LIMIT=1"
  "kinds.grade|kinds|kinds-grade.txt|grade|1|-DTIME_LIMIT=1"
  "kinds.hidden|kinds|kinds-hidden.txt|check|0|-DHIDDEN=${selftest}/hidden&-DTIME_LIMIT=1"
  "forged.grade|forged|forged.txt|grade|1|"
  "broken.check|broken|broken.txt|check|0|"
  "late_report.grade|late-report|late-report.txt|grade|1|"
  "read_cases.check|read-cases|read-cases.txt|check|0|"
  "judge_included.check|judge-included|judge-included.txt|check|0|"
  "forged_status.check|forged-status|forged-status.txt|check|0|"
  "dies_early.check|dies-early|dies-early.txt|check|0|"
  "huge_errors.check|huge-errors|huge-errors.txt|check|0|"
  "large_mordix.check|large-mordix|large-mordix.txt|check|0|"
  "unsized.check|unsized|unsized.txt|check|0|")
foreach(copy IN LISTS wrong_copies)
  string(REPLACE "-" "_" name ${copy})
  list(APPEND cases "${name}.check|${copy}|${copy}.txt|check|0|")
endforeach()
# The test exercises.<test>: the judge on the runners `programs`, in `mode`, must print the lines
# of selftest/expected/<expected> and exit with `status`; ARGN are more arguments for run.cmake.
function(graphs_judge_test test programs expected mode status)
  add_test(NAME exercises.${test}
    COMMAND ${CMAKE_COMMAND} -DJUDGE=$<TARGET_FILE:exercises-judge>
      -DCASES=${CMAKE_CURRENT_SOURCE_DIR}/cases "-DPROGRAMS=${programs}" -DMODE=${mode}
      -DSTATUS=${status} -DEXPECTED=${selftest}/expected/${expected} ${ARGN}
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/test-${test}
      -DLIBRARY_CHECKS=${graphs_library_checks} -P ${selftest}/run.cmake)
  # A check whose time limit stopped nothing fails here rather than hang.
  set_tests_properties(exercises.${test} PROPERTIES TIMEOUT 30)
endfunction()
# The runners of copy `copy`, with Lirvane's replaced by one that is not there.
function(graphs_without_lirvane var copy)
  graphs_judge_programs(programs ${copy})
  list(REMOVE_AT programs 1)
  list(INSERT programs 1 lirvane=/nonexistent/lirvane-runner)
  set(${var} ${programs} PARENT_SCOPE)
endfunction()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 test)
  list(GET fields 1 copy)
  list(GET fields 2 expected)
  list(GET fields 3 mode)
  list(GET fields 4 status)
  list(GET fields 5 more)
  string(REPLACE "&" ";" more "${more}")
  graphs_judge_programs(programs ${copy})
  graphs_judge_test(${test} "${programs}" ${expected} ${mode} ${status} ${more})
endforeach()
# A runner that is not there, beside a Mordix solved.
graphs_without_lirvane(programs solved-1-3)
graphs_judge_test(no_runner.check "${programs}" no-runner.txt check 0)

# The judge's comparison alone, on observations made by hand; GoogleTest's targets are those
# exercises/CMakeLists.txt found for the measurement's test.
include(GoogleTest)
add_executable(judge_test ${selftest}/judge_test.cpp)
target_link_libraries(judge_test PRIVATE graphs_warnings exercises-judge-core GTest::gtest
  GTest::gtest_main)
target_compile_definitions(judge_test PRIVATE
  "GRAPHS_EXERCISES_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}\"")
gtest_discover_tests(judge_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_PREFIX exercises.)

# The judge through a launcher that keeps the time limit and says on its own channel that it did,
# or that the runner could not start (selftest/launcher, which needs GNU timeout).
find_program(GRAPHS_TIMEOUT timeout)
if(GRAPHS_TIMEOUT)
  foreach(test IN ITEMS solved-1-3 kinds)
    graphs_judge_programs(programs ${test})
    set(limit "")
    if(test STREQUAL "kinds")
      set(limit -DTIME_LIMIT=1)
    endif()
    graphs_judge_test(launched.${test} "${programs}" ${test}.txt check 0
      -DLAUNCHER=${selftest}/launcher ${limit})
  endforeach()
  graphs_without_lirvane(programs solved-1-3)
  graphs_judge_test(launched.no_runner "${programs}" launched-no-runner.txt check 0
    -DLAUNCHER=${selftest}/launcher)
endif()

# A student's build, without these tests: the runner is compiled again after an edit.
add_test(NAME exercises.rebuilt_after_edit
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
    -DSOLVED=${solutions}/exercises-1-3/Lirvane/main.cpp "-DGENERATOR=${CMAKE_GENERATOR}"
    -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/test-rebuilt -P ${selftest}/rebuild.cmake)
set_tests_properties(exercises.rebuilt_after_edit PROPERTIES TIMEOUT 120)

# The runners' precompiled header, with this build's compiler and the runners' flags.
add_test(NAME exercises.runner_prefix
  COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} "-DFLAGS=${runner_flags}"
    -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/check -DPROGRAM=${PROJECT_SOURCE_DIR}/Lirvane/main.cpp
    -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/test-runner-prefix -P ${selftest}/prefix.cmake)
set_tests_properties(exercises.runner_prefix PROPERTIES TIMEOUT 120)

# The runners' guards: the judge's words for what they stop (guard_test.cpp); the hand-ins that
# read or write outside the graph are rows of wrong.txt. Those of guard-iterators need a standard
# library that checks an iterator (exercises/check/library-checks.cmake).
if(NOT graphs_library_checks STREQUAL "iterators")
  message(STATUS "exercises.guard_iterators.check is off: this standard library checks no "
                 "iterator of the lists (its checks: ${graphs_library_checks})")
  set_tests_properties(exercises.guard_iterators.check PROPERTIES DISABLED TRUE)
endif()
add_executable(guard_test ${selftest}/guard_test.cpp)
target_link_libraries(guard_test PRIVATE graphs_warnings exercises-judge-core GTest::gtest
  GTest::gtest_main)
gtest_discover_tests(guard_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_PREFIX exercises.)
