# The check's own tests, included by exercises/CMakeLists.txt. Each copy of the programs is a
# folder of the build holding Lirvane/main.cpp and Mordix/main.cpp, with a runner of each built
# with the project; each test runs check.cmake on a pair of runners and compares its lines with
# selftest/expected/<test>.txt, written out by hand.
set(selftest ${CMAKE_CURRENT_SOURCE_DIR}/selftest)
set(solutions ${PROJECT_SOURCE_DIR}/teacher/solutions)
set(copies ${CMAKE_CURRENT_BINARY_DIR}/copies)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Lirvane/main.cpp ${PROJECT_SOURCE_DIR}/Mordix/main.cpp
  ${selftest}/wrong.txt ${selftest}/lirvane_kinds.inc ${selftest}/mordix_kinds.inc
  ${selftest}/forged.inc)

# Writes `text` as <copies>/<copy>/<Program>/main.cpp, only where it changed, so that a configure
# rebuilds nothing.
function(graphs_write_copy copy program text)
  set(path ${copies}/${copy}/${program}/main.cpp)
  file(WRITE ${path}.new "${text}")
  configure_file(${path}.new ${path} COPYONLY)
endfunction()

# The runners of a copy whose programs are in `tree`.
function(graphs_copy_runners copy tree)
  graphs_runner(lirvane-${copy} lirvane ${tree} ALL)
  graphs_runner(mordix-${copy} mordix ${tree} ALL)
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
  if(copy MATCHES "^plain-")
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
  "plain_g.hidden|plain-g|plain-g-hidden.txt|grade|1|-DHIDDEN=${selftest}/hidden&-DRESULTS_EXPECTED=${selftest}/expected/plain-g-hidden.tsv"
  "malformed.grade|solved-1-5|malformed.txt|grade|2|-DHIDDEN=malformed&-DWORKDIR=${selftest}"
  "kinds.check|kinds|kinds.txt|check|0|"
  "kinds.grade|kinds|kinds-grade.txt|grade|1|"
  "forged.grade|forged|forged.txt|grade|1|-DRAN=forged.txt"
  "broken.check|broken|broken.txt|check|0|"
  "no_runner.check|solved-1-3|no-runner.txt|check|0|-DLIRVANE=${CMAKE_CURRENT_BINARY_DIR}/no-such-runner&-DLIRVANE_ERRORS=")
foreach(copy IN LISTS wrong_copies)
  string(REPLACE "-" "_" name ${copy})
  list(APPEND cases "${name}.check|${copy}|${copy}.txt|check|0|")
endforeach()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 test)
  list(GET fields 1 copy)
  list(GET fields 2 expected)
  list(GET fields 3 mode)
  list(GET fields 4 status)
  list(GET fields 5 more)
  string(REPLACE "&" ";" more "${more}")
  graphs_driver_arguments(arguments ${copy})
  add_test(NAME exercises.${test}
    COMMAND ${CMAKE_COMMAND} ${arguments} -DMODE=${mode} -DSTATUS=${status}
      -DEXPECTED=${selftest}/expected/${expected} ${more}
      -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/test-${test} -DCHECK_SCRIPT=${check_script}
      -P ${selftest}/run.cmake)
  # A check whose time limit stopped nothing fails here rather than hang.
  set_tests_properties(exercises.${test} PROPERTIES TIMEOUT 10)
endforeach()

# The judge's comparison alone, on observations made by hand; GoogleTest's targets are those
# exercises/CMakeLists.txt found for the measurement's test.
include(GoogleTest)
add_executable(judge_test ${selftest}/judge_test.cpp)
target_include_directories(judge_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/check)
target_link_libraries(judge_test PRIVATE graphs_warnings GTest::gtest GTest::gtest_main)
gtest_discover_tests(judge_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_PREFIX exercises.)

# The runners' guards: the judge's words for what they stop (guard_test.cpp); the hand-ins that
# read or write outside the graph are rows of wrong.txt. Those of guard-iterators need a standard
# library that checks an iterator (exercises/check/library-checks.cmake).
if(NOT graphs_library_checks STREQUAL "iterators")
  message(STATUS "exercises.guard_iterators.check is off: this standard library checks no "
                 "iterator of the lists (its checks: ${graphs_library_checks})")
  set_tests_properties(exercises.guard_iterators.check PROPERTIES DISABLED TRUE)
endif()
add_executable(guard_test ${selftest}/guard_test.cpp)
target_include_directories(guard_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/check)
target_link_libraries(guard_test PRIVATE graphs_warnings GTest::gtest GTest::gtest_main)
gtest_discover_tests(guard_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  TEST_PREFIX exercises.)
