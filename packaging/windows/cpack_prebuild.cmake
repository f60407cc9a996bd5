# Run by cpack for each Windows package after it has staged the files and before it packs them.
# Every staged file and folder gets the time of the commit built (SOURCE_DATE_EPOCH, which
# ./build.sh sets), since the zip and the installer keep file times: the same commit then gives
# the same bytes. The installer gets the list of the files it installs, as NSIS macros, so that an
# upgrade can set the previous version's files aside and put them back when it fails.
set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE files RELATIVE ${staged} ${staged}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${staged} ${staged}/*)
set(folders ${entries})
list(REMOVE_ITEM folders ${files})
list(SORT files)
list(SORT folders)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(touch touch REQUIRED)
  execute_process(COMMAND ${touch} --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${staged}
                          ${entries} WORKING_DIRECTORY ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()

if(CPACK_GENERATOR STREQUAL "NSIS")
  string(CONCAT nsh "; The files and folders the installer installs, in a fixed order (written by\n"
         "; cpack_prebuild.cmake).\n")
  string(APPEND nsh "!macro KermacfForEachFile OPERATION\n")
  foreach(file ${files})
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND nsh "  !insertmacro \${OPERATION} \"${file}\"\n")
  endforeach()
  string(APPEND nsh "!macroend\n")
  # Outer folders before inner ones, for making them; the reverse for removing them.
  string(APPEND nsh "!macro KermacfForEachFolder OPERATION\n")
  foreach(folder ${folders})
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND nsh "  !insertmacro \${OPERATION} \"${folder}\"\n")
  endforeach()
  string(APPEND nsh "!macroend\n")
  list(REVERSE folders)
  string(APPEND nsh "!macro KermacfForEachFolderInnerFirst OPERATION\n")
  foreach(folder ${folders})
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND nsh "  !insertmacro \${OPERATION} \"${folder}\"\n")
  endforeach()
  string(APPEND nsh "!macroend\n")
  file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/kermacf-files.nsh "${nsh}")
endif()
