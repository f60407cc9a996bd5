# Fails when a source file includes a header of a layer above its own. The layers, lowest first:
#   support, platform      general helpers without physics (src/support), standard library only;
#                          what differs between Linux and Windows (src/platform), behind plain
#                          functions. Neither includes anything else of the project
#   data <- kernels <- model <- factors <- matching
#                          the core (src/core), standard library only, over support
#   program                what the two programs share (src/program), over the core and platform
#   sheet                  a settings sheet and its row computation (src/sheet), shared by the
#                          batch tool and the batch window, over program and platform
#   ui, batch              never include each other; the windows do not see platform
#   app                    the calculator's main(), over ui
#   test_support           what the tests and the fuzz targets share (tests/helpers), over the core
#   tools, bench, fuzz, tests
#                          may include the core (bench, fuzz and tests also what they exercise,
#                          fuzz and tests the test support)
# A quoted include is found beside the including file first, then under the include roots the
# file's library sees, as the compiler finds it; the layer of the file found is what counts. A
# header found only under a root the library does not see is named as such. Nothing below the
# programs may name a Qt header.
# Usage: cmake -DROOT=<source root> -P check_layering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source root> -P check_layering.cmake")
endif()

# The include root each layer exposes (its library's PUBLIC include directory).
set(roots_support src/support)
set(roots_platform src/platform)
set(roots_data src/core)
set(roots_kernels src/core)
set(roots_model src/core)
set(roots_factors src/core)
set(roots_matching src/core)
set(roots_program src/program)
set(roots_ui src/ui)
set(roots_sheet src/sheet)
set(roots_batch src/batch)
set(roots_app src/app)
set(roots_tools tools/tablegen tools/validation tools/icons)
set(roots_bench bench)
set(roots_fuzz fuzz)
set(roots_test_support tests/helpers)
set(roots_tests tests/oracle tests/support tests/core tests/program tests/sheet tests/batch tests/app tests/ui)

set(core_layers data kernels model factors matching)
set(allowed_support support)
set(allowed_platform platform)
set(allowed_data support data)
set(allowed_kernels support data kernels)
set(allowed_model support data kernels model)
set(allowed_factors support data kernels model factors)
set(allowed_matching support ${core_layers})
set(allowed_program support ${core_layers} platform program)
set(allowed_sheet support ${core_layers} program platform sheet)
set(allowed_ui support ${core_layers} program sheet ui)
set(allowed_batch support ${core_layers} program platform sheet batch)
set(allowed_app support ${core_layers} program platform sheet ui app)
set(allowed_tools support ${core_layers} tools)
set(allowed_bench support ${core_layers} program sheet ui bench)
set(allowed_test_support support ${core_layers} program sheet ui test_support)
set(allowed_fuzz support ${core_layers} program platform sheet batch test_support fuzz)
set(allowed_tests support ${core_layers} program platform sheet ui batch app tools test_support tests)
set(std_only_layers support platform ${core_layers} program sheet)

set(all_roots "")
foreach(layer support platform ${core_layers} program sheet ui batch app tools bench test_support fuzz
              tests)
  list(APPEND all_roots ${roots_${layer}})
endforeach()
list(REMOVE_DUPLICATES all_roots)

# The layer of a path relative to the root, in `out`.
function(layer_of path out)
  if(path MATCHES "^src/core/(data|kernels|model|factors|matching)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^src/(support|platform|program|sheet|ui|batch|app)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^tests/helpers/")
    set(${out} test_support PARENT_SCOPE)
  elseif(path MATCHES "^(tools|bench|fuzz|tests)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The file `name` names under the folders `bases`, relative to the root, or "".
function(find_under name out)
  set(found "")
  foreach(base ${ARGN})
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
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/src/*.inl ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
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
  get_filename_component(dir ${source} DIRECTORY)
  set(visible ${dir})
  foreach(below ${allowed_${layer}})
    list(APPEND visible ${roots_${below}})
  endforeach()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)[>/]" AND layer IN_LIST std_only_layers)
      message("${source}: includes <${CMAKE_MATCH_1}>: layer ${layer} uses the standard library only")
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
    find_under(${name} target ${visible})
    if(target STREQUAL "")
      find_under(${name} hidden ${all_roots})
      if(hidden STREQUAL "")
        message("${source}: includes \"${name}\", which is no file of the project")
      else()
        layer_of(${hidden} hidden_layer)
        message("${source}: includes \"${name}\" (${hidden}, layer ${hidden_layer}), "
                "whose include root layer ${layer} does not see")
      endif()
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
