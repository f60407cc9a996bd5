# The icon, version information and application manifest of the two programs, compiled from
# resources/program.rc.in by the tool chain's windres. Included by windows.cmake; the installer
# gets the same from its NSIS template.
enable_language(RC)
set(KERMACF_RC_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/kermacf.ico)
set(KERMACF_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," KERMACF_RC_VERSION_COMMAS ${KERMACF_RC_VERSION_DOTS})
# The copyright line of LICENSE and the licence's name.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright " LIMIT_COUNT 1)
set(KERMACF_RC_COPYRIGHT "${copyright_line}. MIT License")

function(kermacf_program_resources target description_ja description_en)
  if(NOT TARGET ${target})
    return()
  endif()
  set(KERMACF_RC_NAME ${target})
  set(KERMACF_RC_FILE ${target}.exe)
  set(KERMACF_RC_DESCRIPTION_JA "${description_ja}")
  set(KERMACF_RC_DESCRIPTION_EN "${description_en}")
  set(folder ${PROJECT_BINARY_DIR}/windows-resources)
  set(KERMACF_RC_MANIFEST ${folder}/${target}.exe.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/resources/program.manifest.in
                 ${KERMACF_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/resources/program.rc.in
                 ${folder}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${folder}/${target}.rc)
  # windres does not see what the resource script includes: rebuild when the icon or the
  # manifest changes.
  set_source_files_properties(${folder}/${target}.rc PROPERTIES OBJECT_DEPENDS
                              "${KERMACF_RC_ICON};${KERMACF_RC_MANIFEST}")
endfunction()

kermacf_program_resources(kermacf "kermacf 空気カーマ→吸収線量 変換係数"
                          "kermacf air kerma to absorbed dose conversion factors")
kermacf_program_resources(kermacf-batch "kermacf-batch 変換係数の一括計算 (CSV)"
                          "kermacf-batch conversion factors for many tube settings (CSV)")

