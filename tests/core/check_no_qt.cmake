# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the core test binary loads any Qt library at run time, or when
# magcirc_core names a Qt target or library among its link libraries.
file(READ "${LINK_LIBRARIES_FILE}" declared)
string(STRIP "${declared}" declared)
if(declared MATCHES "Qt[0-9]*::|[Ll]ibQt|qt6")
  message(FATAL_ERROR "magcirc_core links Qt: ${declared}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_not_loaded.cmake)
magcirc_check_not_loaded("${TEST_BINARY}" "libQt" "Qt")
message(STATUS "no Qt in magcirc_core (links: '${declared}') nor in ${TEST_BINARY}")
