# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the core test binary loads any Qt library at run time, or when
# magcirc_core names a Qt target or library among its link libraries.
file(READ "${LINK_LIBRARIES_FILE}" declared)
string(STRIP "${declared}" declared)
if(declared MATCHES "Qt[0-9]*::|[Ll]ibQt|qt6")
  message(FATAL_ERROR "magcirc_core links Qt: ${declared}")
endif()

execute_process(COMMAND ldd "${TEST_BINARY}"
  OUTPUT_VARIABLE loaded ERROR_VARIABLE ldd_error RESULT_VARIABLE ldd_result)
if(NOT ldd_result EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${TEST_BINARY}: ${ldd_error}")
endif()
if(loaded MATCHES "libQt")
  message(FATAL_ERROR "the core tests load Qt:\n${loaded}")
endif()
message(STATUS "no Qt in magcirc_core (links: '${declared}') nor in ${TEST_BINARY}")
