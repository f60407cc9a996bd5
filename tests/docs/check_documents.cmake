# Fails when README.md is longer than a user's page (300 lines: the details belong in docs/), or
# when a relative link or image of README.md, README.ja.md, CONTRIBUTING.md or docs/*.md names a
# file that does not exist (as a page moved to docs/ leaves behind). Links to other sites and to
# anchors in the same page are not followed; the anchor of a link to another page is not checked.
# Usage: cmake -DROOT=<source root> -P check_documents.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source root> -P check_documents.cmake")
endif()

set(readme_line_limit 300)
set(failures "")

file(READ ${ROOT}/README.md readme)
string(REGEX MATCHALL "\n" readme_line_ends "${readme}")
list(LENGTH readme_line_ends readme_length)
if(readme_length GREATER readme_line_limit)
  string(APPEND failures "README.md has ${readme_length} lines, at most ${readme_line_limit} "
         "accepted: move details into a page under docs/ and link to it\n")
endif()

file(GLOB pages ${ROOT}/docs/*.md)
list(APPEND pages ${ROOT}/README.md ${ROOT}/README.ja.md ${ROOT}/CONTRIBUTING.md)
foreach(page IN LISTS pages)
  file(READ ${page} text)
  file(RELATIVE_PATH page_name ${ROOT} ${page})
  get_filename_component(page_folder ${page} DIRECTORY)
  # [text](target) and ![alt](target), the target up to a blank, a '#' or the closing ')'. The
  # brackets go first: CMake does not split a list at a ';' between unbalanced brackets.
  string(REPLACE "](" "\nLINK(" text "${text}")
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX MATCHALL "\nLINK\\([^)# \t\n]+" targets "${text}")
  foreach(target IN LISTS targets)
    string(SUBSTRING "${target}" 6 -1 target)
    if(target MATCHES "^[a-z]+:")
      continue()
    endif()
    if(NOT EXISTS ${page_folder}/${target})
      string(APPEND failures "${page_name} links to ${target}, which does not exist\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
