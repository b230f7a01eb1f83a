# What the projects of both measurements share, included after their project(): C++17, Release
# unless told otherwise, the command that their results name, one output folder for every
# configuration (so that the main project knows where the program is), and graphs_measurement(),
# which gives a measurement's program the build it records and the project's warnings.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release)
endif()
get_filename_component(GRAPHS_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(GRAPHS_COMMAND "" CACHE STRING
  "The command named in the results as the one that remakes them; empty names the one that ran")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY_RELEASE ${CMAKE_BINARY_DIR})

# The flags that shape the code, for the configuration built: CMAKE_CXX_FLAGS (CXXFLAGS), the
# configuration's own, and the language standard's.
set(graphs_measurement_flags "")
foreach(config Debug Release RelWithDebInfo MinSizeRel)
  string(TOUPPER ${config} upper)
  string(APPEND graphs_measurement_flags "$<$<CONFIG:${config}>:${CMAKE_CXX_FLAGS_${upper}}>")
endforeach()
string(STRIP "${CMAKE_CXX_FLAGS} ${graphs_measurement_flags} ${CMAKE_CXX17_STANDARD_COMPILE_OPTION}"
  graphs_measurement_flags)

function(graphs_measurement target)
  target_compile_definitions(${target} PRIVATE "GRAPHS_BUILD_TYPE=\"$<CONFIG>\""
    "GRAPHS_BUILD_FLAGS=\"${graphs_measurement_flags}\"" "GRAPHS_COMMAND=\"${GRAPHS_COMMAND}\"")
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast)
  endif()
endfunction()
