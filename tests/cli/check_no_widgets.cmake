# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when magcirc-solve loads Qt Widgets or Qt Print Support: it paints
# its chart and report without a window.
#     cmake -DPROGRAM=<magcirc-solve> -P check_no_widgets.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_not_loaded.cmake)
magcirc_check_not_loaded("${PROGRAM}" "libQt6(Widgets|PrintSupport)" "Qt Widgets or Qt Print Support")
