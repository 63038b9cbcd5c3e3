# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when magcirc-solve loads Qt Widgets or Qt Print Support: it paints
# its chart and report without a window.
#     cmake -DPROGRAM=<magcirc-solve> -P check_no_widgets.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ldd "${PROGRAM}"
  OUTPUT_VARIABLE loaded ERROR_VARIABLE ldd_error RESULT_VARIABLE ldd_result)
if(NOT ldd_result EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${PROGRAM}: ${ldd_error}")
endif()
if(loaded MATCHES "libQt6(Widgets|PrintSupport)")
  message(FATAL_ERROR "magcirc-solve loads Qt Widgets or Print Support:\n${loaded}")
endif()
