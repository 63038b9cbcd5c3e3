# SPDX-License-Identifier: GPL-3.0-or-later
# Every file `cmake --install` puts under its prefix, relative to it: the
# install test wants exactly these, no more and no fewer. To ship a new file,
# add its install rule (cmake/MagcircInstall.cmake) and its path here;
# ${APP_ID} stands for the application id.
set(expected_installed_files
  bin/magcirc
  bin/magcirc-solve
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/icons/hicolor/16x16/apps/${APP_ID}.png
  share/icons/hicolor/32x32/apps/${APP_ID}.png
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/64x64/apps/${APP_ID}.png
  share/icons/hicolor/128x128/apps/${APP_ID}.png
  share/icons/hicolor/256x256/apps/${APP_ID}.png
  share/man/man1/magcirc.1.gz
  share/man/man1/magcirc-solve.1.gz
  share/man/ru/man1/magcirc.1.gz
  share/man/ru/man1/magcirc-solve.1.gz
  share/doc/magcirc/copyright
  share/doc/magcirc/changelog.gz
  share/mime/packages/${APP_ID}.xml
  share/magcirc/curves/steel-1211.kns
  share/magcirc/curves/steel-1411.kns
  share/magcirc/curves/steel-1511.kns
  share/magcirc/curves/steel-2013.kns
  share/magcirc/curves/steel-cast.kns
)
