# What a teacher hands out and uploads, none of it in `all`:
#   handout     the students' copy: handout.zip and the folder handout/ in the build folder, as
#               git archive makes them from the committed tree, so without what .gitattributes
#               marks export-ignore (the teacher's folder, the checks' own tests)
#   gradescope  gradescope/autograder.zip for Gradescope's autograder: setup.sh and
#               run_autograder at its root, the committed tree as tree/, the hidden cases of
#               GRAPHS_HIDDEN_CHECKS as hidden/ and the points table GRAPHS_POINTS
set(GRAPHS_POINTS ${CMAKE_CURRENT_LIST_DIR}/points.txt CACHE FILEPATH
  "The points table that the Gradescope autograder grades with")
foreach(package handout gradescope)
  add_custom_target(${package}
    COMMAND ${CMAKE_COMMAND} -DPACKAGE=${package} -DSOURCE=${PROJECT_SOURCE_DIR}
      -DOUT=${PROJECT_BINARY_DIR} "-DHIDDEN=${GRAPHS_HIDDEN_CHECKS}" "-DPOINTS=${GRAPHS_POINTS}"
      -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake
    COMMENT "Making the ${package} from the committed tree" USES_TERMINAL VERBATIM)
endforeach()
