# Makes the students' handout or Gradescope's autograder zip from the committed tree (HEAD):
#   cmake -DPACKAGE=handout|gradescope -DSOURCE=<tree> -DOUT=<build folder> [-DHIDDEN=<folder>]
#         [-DPOINTS=<file>] -P package.cmake
# git archive leaves out what .gitattributes marks export-ignore.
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

if(PACKAGE STREQUAL "handout")
  archive(${OUT}/handout ${OUT}/handout.zip)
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
