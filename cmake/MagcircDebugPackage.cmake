# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has made the packages (CPACK_POST_BUILD_SCRIPTS):
# the package of debug symbols made as Debian makes it (dh_strip). CPack's
# md5sums name its own build paths, the .debug files come out executable and
# the package has no documents; Debian's gives the .debug files mode 644 and
# links its documents to those of the package it belongs to.
set(debug_packages "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(folder ${package} DIRECTORY)
  file(GLOB found ${folder}/*-dbgsym_*.ddeb)
  list(APPEND debug_packages ${found})
endforeach()
list(REMOVE_DUPLICATES debug_packages)

foreach(ddeb IN LISTS debug_packages)
  set(tree ${ddeb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${ddeb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  list(SORT files)
  set(md5sums "")
  foreach(file IN LISTS files)
    file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${tree}/${file} sum)
    string(APPEND md5sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${CPACK_DEBIAN_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}-dbgsym SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${ddeb} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
