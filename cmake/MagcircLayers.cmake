# SPDX-License-Identifier: GPL-3.0-or-later
# The layers and what each may include:
#
#     core <- io <- chart <- pictures <- export <- cli, ui
#
# Each library publishes only its own folder: its include directory in the
# build tree holds one link, named like the folder, to that folder. A target
# sees "core/…" only when it links a core library, so an include that skips
# a link does not even resolve. The test structure.layers reads every
# include line as well, so that an include along a link the layers do not
# allow fails too.

set(MAGCIRC_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# Publishes <folder> of the source tree as the include directory of <target>,
# so that its users write #include "<folder>/…".
function(magcirc_publish_folder target folder)
  string(REPLACE "/" "_" name ${folder})
  set(root ${MAGCIRC_INCLUDE_ROOT}/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
