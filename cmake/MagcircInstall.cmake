# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package CPack makes of it
# (`cpack -G DEB` in the build folder). Included at the end of the top-level
# CMakeLists.txt, when every target exists. The test suite installs into a
# scratch folder and compares with tests/desktop/installed_files.cmake: a
# file added here is added there too.
include(GNUInstallDirs)

install(TARGETS magcirc magcirc-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop's menu entry and the software centres' description, named
# after the application id.
set(MAGCIRC_DESKTOP_DIR ${PROJECT_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/magcirc.desktop.in
               ${MAGCIRC_DESKTOP_DIR}/${MAGCIRC_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/magcirc.metainfo.xml.in
               ${MAGCIRC_DESKTOP_DIR}/${MAGCIRC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${MAGCIRC_DESKTOP_DIR}/${MAGCIRC_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MAGCIRC_DESKTOP_DIR}/${MAGCIRC_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme's tree as the build renders it (ui/desktop/CMakeLists.txt),
# every size; only the icon of this id, should the id ever change.
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "${MAGCIRC_APP_ID}.*")

# The manual pages, English in man1 and Russian in ru/man1, with this
# release's version and date, compressed as Debian ships them (gzip -9n: no
# name and no time stamp inside, so that rebuilding gives the same bytes).
find_program(MAGCIRC_GZIP gzip REQUIRED)
set(magcirc_man_pages magcirc.1 magcirc-solve.1 ru/magcirc.1 ru/magcirc-solve.1)
set(MAGCIRC_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(compressed_docs "")
foreach(page IN LISTS magcirc_man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.in ${MAGCIRC_MAN_DIR}/${page} @ONLY)
  list(APPEND compressed_docs ${MAGCIRC_MAN_DIR}/${page})
endforeach()

# The package's documents: the copyright in Debian's machine-readable format
# and the changelog, in Debian's format as a native package's is, dated by
# the release date.
execute_process(COMMAND date -u -R -d "${MAGCIRC_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE MAGCIRC_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/resources/package/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
list(APPEND compressed_docs ${PROJECT_BINARY_DIR}/doc/changelog)

set(compressed "")
foreach(document IN LISTS compressed_docs)
  add_custom_command(OUTPUT ${document}.gz
    COMMAND ${MAGCIRC_GZIP} -9nkf ${document}
    DEPENDS ${document}
    VERBATIM)
  list(APPEND compressed ${document}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

install(FILES ${MAGCIRC_MAN_DIR}/magcirc.1.gz ${MAGCIRC_MAN_DIR}/magcirc-solve.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MAGCIRC_MAN_DIR}/ru/magcirc.1.gz ${MAGCIRC_MAN_DIR}/ru/magcirc-solve.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Curve files as a file type of their own: the desktop file opens them.
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/magcirc.mime.xml.in
               ${MAGCIRC_DESKTOP_DIR}/${MAGCIRC_APP_ID}.xml @ONLY)
install(FILES ${MAGCIRC_DESKTOP_DIR}/${MAGCIRC_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The steel curves, written into the build folder by the build; a build
# without them installs none.
install(DIRECTORY ${PROJECT_BINARY_DIR}/curves/ DESTINATION ${CMAKE_INSTALL_DATADIR}/magcirc/curves
        OPTIONAL FILES_MATCHING PATTERN "*.kns")

# ---- The Debian package -------------------------------------------------------
set(CPACK_PACKAGE_NAME magcirc)
set(CPACK_PACKAGE_VENDOR "The magcirc developers")
set(CPACK_PACKAGE_CONTACT "The magcirc developers <maintainers@magcirc.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching calculator for a branched magnetic circuit")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "For the course of theoretical electrical engineering, part 2: computes the\n"
  "Weber-Ampere characteristics of the three branches of a magnetic circuit\n"
  "and their weighted sum, draws them in a zoomable chart and saves and loads\n"
  "magnetization curves. Every text of the program is Russian.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.magcirc.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The debug symbols go into a package of their own, magcirc-dbgsym; CPack
# splits them off and strips the programs itself, so it must find them
# unstripped.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/MagcircDebugPackage.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME magcirc)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# dpkg-shlibdeps finds the libraries the programs link; Qt's platform
# plugins (without which no window opens) and its translations (the Russian
# file dialogs) are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
include(CPack)
