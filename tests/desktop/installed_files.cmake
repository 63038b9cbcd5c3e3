# SPDX-License-Identifier: GPL-3.0-or-later
# Every file `cmake --install` puts under its prefix, relative to it: the
# install test wants exactly these, no more and no fewer. To ship a new file,
# add its install rule (cmake/MagcircInstall.cmake) and its path here;
# ${APP_ID} stands for the application id.
set(expected_installed_files
  bin/magcirc
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/icons/hicolor/16x16/apps/${APP_ID}.png
  share/icons/hicolor/32x32/apps/${APP_ID}.png
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/64x64/apps/${APP_ID}.png
  share/icons/hicolor/128x128/apps/${APP_ID}.png
  share/icons/hicolor/256x256/apps/${APP_ID}.png
  share/man/man1/magcirc.1
)

# Parts that come with the operating-point solver: expected once the build
# has them (the solver's program, its manual page, the steel curves it writes
# into the build folder).
if(HAVE_SOLVER)
  list(APPEND expected_installed_files bin/magcirc-solve)
endif()
if(EXISTS ${SOURCE_DIR}/resources/man/magcirc-solve.1)
  list(APPEND expected_installed_files share/man/man1/magcirc-solve.1)
endif()
file(GLOB built_curves RELATIVE ${BINARY_DIR}/curves ${BINARY_DIR}/curves/*.kns)
foreach(curve IN LISTS built_curves)
  list(APPEND expected_installed_files share/magcirc/curves/${curve})
endforeach()
