# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DMAN_PAGE=... -DPROGRAM=... -DVERSION=... [-DGROFF=...] -P check_man_page.cmake
file(READ ${MAN_PAGE} page)

if(NOT page MATCHES "\n\\.TH MAGCIRC-SOLVE 1 [^\n]*\"magcirc ${VERSION}\"")
  message(FATAL_ERROR "the .TH line of ${MAN_PAGE} does not name magcirc ${VERSION}")
endif()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
string(REGEX MATCHALL "--[a-z]+" options "${help}")
list(REMOVE_DUPLICATES options)
foreach(option IN LISTS options)
  # roff writes a dash in an option as \-
  string(REPLACE "-" "\\\\-" escaped "${option}")
  if(NOT page MATCHES "${escaped}")
    message(FATAL_ERROR "${MAN_PAGE} does not document ${option}")
  endif()
endforeach()

if(GROFF)
  execute_process(COMMAND ${GROFF} -k -man -Tutf8 -ww -z ${MAN_PAGE}
                  ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff does not render ${MAN_PAGE} cleanly:\n${warnings}")
  endif()
endif()
