# Debian package of the calculator: `cpack -G DEB` in a Release build tree. Included at the end of
# the top-level CMakeLists, after every install rule.
set(CPACK_PACKAGE_NAME kermacf)
set(CPACK_PACKAGE_VENDOR "kermacf developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Air kerma to absorbed dose conversion factors for diagnostic X-ray beams")
# The package's long description, under the summary as its synopsis; cpack indents the lines
# and writes the empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "For one X-ray tube setting (target angle, inherent and added aluminium and
copper filtration, tube voltage, high-voltage rectification) kermacf models
the primary beam on a 0.5 keV grid and gives the factors that convert air
kerma into absorbed dose in water, soft tissue and skin, beside the
conventional values at the effective energy of the half-value layer.

The calculator's windows are in Japanese. kermacf-batch computes the same
values for many settings from a CSV file and can fit the inherent
filtration to a measured half-value layer.")
set(CPACK_PACKAGE_CONTACT "kermacf developers <maintainers@users.noreply.c-seed-0eec64ab.example>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The Qt and C++ libraries are found by dpkg-shlibdeps; the fonts the windows and the PDF pages
# name and Qt's Japanese translation (for Qt's own dialogs) are not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-motoya-l-maruberi, fonts-liberation2, fonts-ipafont-gothic, qt6-translations-l10n")
include(CPack)
