# Makes the students' handout or Gradescope's autograder zip from the committed tree (HEAD):
#   cmake -DPACKAGE=handout|gradescope -DSOURCE=<tree> -DOUT=<build folder> [-DHIDDEN=<folder>]
#         [-DPOINTS=<file>] -P package.cmake
# git archive leaves out what .gitattributes marks export-ignore. The handout then keeps only
# the files that teacher/handout.txt lets in.
cmake_minimum_required(VERSION 3.20...3.31)
find_program(GIT git REQUIRED)

# The committed tree, extracted into the new folder `into`.
function(archive into zip)
  execute_process(COMMAND ${GIT} -C ${SOURCE} archive --format=zip -o ${zip} HEAD
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git archive of ${SOURCE} failed: the ${PACKAGE} is made from a clone")
  endif()
  file(REMOVE_RECURSE ${into})
  file(MAKE_DIRECTORY ${into})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${into}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The line of `list` (in or out, then a path; a folder's ends in /) that governs `file`: the
# longest path that is the file itself or a folder above it. Empty when none does.
function(handout_rule var file list)
  set(best "")
  set(best_length 0)
  foreach(line IN LISTS list)
    string(REGEX REPLACE "^(in|out) +" "" path "${line}")
    string(LENGTH "${path}" length)
    string(SUBSTRING "${file}" 0 ${length} head)
    if((path STREQUAL file OR (path MATCHES "/$" AND head STREQUAL path))
       AND length GREATER best_length)
      set(best "${line}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${var} "${best}" PARENT_SCOPE)
endfunction()

if(PACKAGE STREQUAL "handout")
  set(tree ${OUT}/handout-tree)
  archive(${tree} ${OUT}/handout-tree.zip)
  file(REMOVE ${OUT}/handout-tree.zip)
  # The list is the teacher's, outside the archive (teacher/ is export-ignore).
  set(list_file ${OUT}/handout-list.txt)
  execute_process(COMMAND ${GIT} -C ${SOURCE} show HEAD:teacher/handout.txt
    OUTPUT_FILE ${list_file} RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the committed tree of ${SOURCE} has no teacher/handout.txt, the list of "
                        "what the handout holds")
  endif()
  file(STRINGS ${list_file} lines REGEX "^(in|out) +[^ ]")
  file(REMOVE ${list_file})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
  set(into ${OUT}/handout)
  file(REMOVE_RECURSE ${into})
  file(MAKE_DIRECTORY ${into})
  set(kept "")
  foreach(file IN LISTS files)
    handout_rule(rule "${file}" "${lines}")
    if(rule MATCHES "^in ")
      get_filename_component(folder "${into}/${file}" DIRECTORY)
      file(COPY ${tree}/${file} DESTINATION ${folder})
      string(REGEX REPLACE "/.*" "" top "${file}")
      list(APPEND kept "${top}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${tree})
  list(REMOVE_DUPLICATES kept)
  list(SORT kept)
  file(REMOVE ${OUT}/handout.zip)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/handout.zip --format=zip -- ${kept}
    WORKING_DIRECTORY ${into} COMMAND_ERROR_IS_FATAL ANY)
  message("The handout: ${OUT}/handout.zip, and the same files in ${OUT}/handout/")
elseif(PACKAGE STREQUAL "gradescope")
  set(stage ${OUT}/gradescope/autograder)
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${OUT}/gradescope)
  archive(${stage}/tree ${OUT}/gradescope/tree.zip)
  file(REMOVE ${OUT}/gradescope/tree.zip)
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/gradescope/setup.sh ${CMAKE_CURRENT_LIST_DIR}/gradescope/run_autograder
    DESTINATION ${stage})
  file(COPY_FILE ${POINTS} ${stage}/points.txt)
  set(contents setup.sh run_autograder tree points.txt)
  if(HIDDEN)
    file(COPY ${HIDDEN}/ DESTINATION ${stage}/hidden)
    list(APPEND contents hidden)
    set(hidden_note "with the hidden cases of ${HIDDEN}")
  else()
    set(hidden_note "without hidden cases (configure with -DGRAPHS_HIDDEN_CHECKS=<folder> for them)")
  endif()
  file(REMOVE ${OUT}/gradescope/autograder.zip)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/gradescope/autograder.zip --format=zip
    ${contents} WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
  message("Gradescope's autograder: ${OUT}/gradescope/autograder.zip, ${hidden_note}")
else()
  message(FATAL_ERROR "PACKAGE is handout or gradescope, not '${PACKAGE}'")
endif()
