# Fails when a source file includes a header of a layer above its own. The layers, lowest first:
#   platform                                what differs between Linux and Windows (src/platform),
#                                           behind plain functions; includes nothing of the project
#   data <- model <- factors <- matching   the core (src/core), standard library only
#   ui, batch                               never include each other
#   app                                     the calculator's main(), over ui
#   tools, bench, fuzz, tests               may include the core (fuzz and tests also what they
#                                           exercise)
# A quoted include is found beside the including file first, then under the include roots of the
# project; the layer of the file found is what counts. The core also may not name a Qt header.
# Usage: cmake -DROOT=<source root> -P check_layering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source root> -P check_layering.cmake")
endif()

set(roots src src/core src/ui src/batch src/app tools/tablegen tools/validation tests/oracle
          tests/core tests/batch tests/ui bench fuzz)

set(allowed_platform platform)
set(allowed_data platform data)
set(allowed_model platform data model)
set(allowed_factors platform data model factors)
set(allowed_matching platform data model factors matching)
set(allowed_ui platform data model factors matching ui)
set(allowed_batch platform data model factors matching batch)
set(allowed_app platform data model factors matching ui app)
set(allowed_tools platform data model factors matching tools)
set(allowed_bench platform data model factors matching bench)
set(allowed_fuzz platform data model factors matching batch fuzz)
set(allowed_tests platform data model factors matching ui batch tools tests)
set(core_layers data model factors matching)

# The layer of a path relative to the root, in `out`.
function(layer_of path out)
  if(path MATCHES "^src/core/(data|model|factors|matching)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^src/(platform|ui|batch|app)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^(tools|bench|fuzz|tests)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The file a quoted include names, relative to the root, or "" when it is not the project's.
function(resolve includer name out)
  get_filename_component(dir ${includer} DIRECTORY)
  set(found "")
  foreach(base ${dir} ${roots})
    get_filename_component(candidate ${ROOT}/${base}/${name} ABSOLUTE)
    # A header generated at configure time stands in the source tree as its template.
    if(EXISTS ${candidate} OR EXISTS ${candidate}.in)
      file(RELATIVE_PATH found ${ROOT} ${candidate})
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
     ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
     ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)

set(violations 0)
set(checked 0)
foreach(source ${sources})
  layer_of(${source} layer)
  if(layer STREQUAL "")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)[>/]" AND layer IN_LIST core_layers)
      message("${source}: includes <${CMAKE_MATCH_1}>: the core (${layer}) uses the standard library only")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name MATCHES "\\.moc$")
      continue()
    endif()
    resolve(${source} ${name} target)
    if(target STREQUAL "")
      message("${source}: includes \"${name}\", which is no file of the project")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    layer_of(${target} target_layer)
    if(NOT target_layer IN_LIST allowed_${layer})
      message("${source}: includes \"${name}\" (${target}, layer ${target_layer}), "
              "which layer ${layer} may not include")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "layering: ${violations} include(s) against the layers in ${checked} files")
endif()
message("layering: ${checked} files, every include from the file's own layer or one below it")
