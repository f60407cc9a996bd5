# The Windows edition: both programs in one flat folder beside the coefficient file, a short guide,
# the examples and the licence texts, packed as a portable zip and a per-user NSIS installer
# (`cpack` in the cross build tree). Included from the top-level CMakeLists after every target.
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)

# The programs (linked -static, see the top-level CMakeLists) beside the coefficient file.
foreach(program kermacf kermacf-batch)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
install(FILES ${KERMACF_TABLE_SOURCE} DESTINATION .)
# Their icon, version information and manifest.
include(${windows_dir}/resources.cmake)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)

# Text files for Notepad: CRLF line ends, the Japanese in UTF-8 with a byte-order mark.
function(kermacf_windows_text source destination_name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 byte_order_mark)
  file(WRITE ${PROJECT_BINARY_DIR}/windows-text/${destination_name} "${byte_order_mark}${text}")
  install(FILES ${PROJECT_BINARY_DIR}/windows-text/${destination_name} DESTINATION .)
endfunction()
kermacf_windows_text(${windows_dir}/README-Windows.txt README.txt)
kermacf_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)

# Which Qt is linked in, from which source, how it was configured, and its licence texts (kept
# with the built Qt). The version comes from the Qt found here: the calculator's own find_package
# sets it in its folder's scope only.
find_package(Qt6 REQUIRED COMPONENTS Core)
get_filename_component(kermacf_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
set(qt_notice ${kermacf_qt_prefix}/share/kermacf-notice)
# The programs are not shipped without the licence texts of the Qt linked into them.
foreach(notice source-package-version configure-options copyright LICENSES)
  if(NOT EXISTS ${qt_notice}/${notice})
    message(FATAL_ERROR "The built Qt in ${kermacf_qt_prefix} lacks ${qt_notice}/${notice}: "
                        "run packaging/windows/build-qt.sh (./build.sh windows does).")
  endif()
endforeach()
file(STRINGS ${qt_notice}/source-package-version KERMACF_QT_PACKAGE_VERSION LIMIT_COUNT 1)
file(STRINGS ${qt_notice}/configure-options qt_options)
list(TRANSFORM qt_options PREPEND "  ")
list(JOIN qt_options "\n" KERMACF_QT_CONFIGURE_OPTIONS)
# The changes made to Qt's source, shipped beside its licence texts, each saying why.
file(GLOB qt_patches ${qt_notice}/patches/*.patch)
if(qt_patches)
  string(CONCAT KERMACF_QT_CHANGES "with the changes in licenses\\qt\\patches, each saying why (in "
                "the kermacf source:\npackaging/windows/qt-patches; applied in name order)")
  install(FILES ${qt_patches} DESTINATION licenses/qt/patches)
else()
  set(KERMACF_QT_CHANGES "without changes")
endif()
configure_file(${windows_dir}/QT-NOTICE.txt.in ${PROJECT_BINARY_DIR}/windows-text/QT-NOTICE.in.txt
               @ONLY)
kermacf_windows_text(${PROJECT_BINARY_DIR}/windows-text/QT-NOTICE.in.txt QT-NOTICE.txt)
# The copyright file as the source package has it, less its Source field, which names where the
# upstream archives are downloaded; QT-NOTICE.txt names the source package instead.
file(READ ${qt_notice}/copyright qt_copyright)
string(REGEX REPLACE "\nSource: [^\n]*" "" qt_copyright "${qt_copyright}")
file(WRITE ${PROJECT_BINARY_DIR}/windows-text/qt-copyright.txt "${qt_copyright}")
install(FILES ${PROJECT_BINARY_DIR}/windows-text/qt-copyright.txt DESTINATION licenses/qt
        RENAME copyright.txt)
install(DIRECTORY ${qt_notice}/LICENSES/ DESTINATION licenses/qt/LICENSES)

# The face of the PDF pages and printed reports (IPA P Gothic, from Debian's fonts-ipafont-gothic),
# unchanged, with the package's copyright file, which holds the IPA Font License v1.0, less its
# Source field (where the font is downloaded), as for Qt's.
install(FILES ${KERMACF_PAGE_FONT} DESTINATION fonts)
file(READ /usr/share/doc/fonts-ipafont-gothic/copyright ipafont_copyright)
string(REGEX REPLACE "\nSource: [^\n]*" "" ipafont_copyright "${ipafont_copyright}")
file(WRITE ${PROJECT_BINARY_DIR}/windows-text/ipafont-copyright.txt "${ipafont_copyright}")
install(FILES ${PROJECT_BINARY_DIR}/windows-text/ipafont-copyright.txt DESTINATION licenses/ipafont
        RENAME copyright.txt)

set(CPACK_PACKAGE_NAME kermacf)
set(CPACK_PACKAGE_VENDOR "kermacf developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Air kerma to absorbed dose conversion factors for diagnostic X-ray beams")
set(CPACK_PACKAGE_FILE_NAME kermacf-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY kermacf)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY kermacf)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
# The zip unpacks into one folder of its own name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The installer: 64-bit (a 32-bit one "installs" nothing under a 64-bit-only wine, and reports
# success), per user, from the project's own template; the licence page shows the MIT licence.
set(CPACK_NSIS_PACKAGE_NAME kermacf)
set(CPACK_NSIS_DISPLAY_NAME "kermacf ${PROJECT_VERSION}")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/windows-text/LICENSE.txt)
list(PREPEND CMAKE_MODULE_PATH ${windows_dir}/nsis)
# The zip is named as the installer is, with -setup for the latter.
set(CPACK_NSIS_PACKAGE_FILE_NAME kermacf-${PROJECT_VERSION}-windows-x64-setup)
set(CPACK_PROJECT_CONFIG_FILE ${windows_dir}/cpack_per_generator.cmake)
# The staged files get the commit's time, and the installer its list of them.
set(CPACK_PRE_BUILD_SCRIPTS ${windows_dir}/cpack_prebuild.cmake)
# What the installer's template names besides CPack's own settings: its icon, version
# information and Japanese texts (resources.cmake sets the first ones for the programs too).
set(CPACK_KERMACF_ICON ${KERMACF_RC_ICON})
set(CPACK_KERMACF_VERSION_DOTS ${KERMACF_RC_VERSION_DOTS})
set(CPACK_KERMACF_COPYRIGHT ${KERMACF_RC_COPYRIGHT})
set(CPACK_KERMACF_NSIS_DIR ${windows_dir}/nsis)
include(CPack)

# kermacf's own source beside the zip and the installer, as QT-NOTICE.txt says, so that a user can
# relink kermacf.exe with another Qt as the LGPL allows: the tree of the commit built (git archive
# gives each file the commit's time, so the same commit gives the same zip). A source tree outside
# git (such as this zip unpacked) makes none.
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  set(source_zip ${PROJECT_BINARY_DIR}/kermacf-${PROJECT_VERSION}-source.zip)
  add_custom_target(
    kermacf_source_zip ALL
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=zip
            --prefix=kermacf-${PROJECT_VERSION}/ --output=${source_zip} HEAD
    COMMENT "Archiving the committed source as kermacf-${PROJECT_VERSION}-source.zip"
    VERBATIM)
else()
  message(STATUS "Not a git work tree: no kermacf-${PROJECT_VERSION}-source.zip is made")
endif()
