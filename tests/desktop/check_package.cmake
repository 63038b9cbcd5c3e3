# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a built tree with CPack and runs lintian on
# it; any error (E:) or warning (W:) fails. Informational tags are shown.
#
#   cmake -DBINARY_DIR=<build> -DLINTIAN=<lintian> -DOUTPUT=<scratch folder>
#         -P check_package.cmake
foreach(variable BINARY_DIR LINTIAN OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_package.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND cpack -G DEB --config ${BINARY_DIR}/CPackConfig.cmake -B ${OUTPUT}
                WORKING_DIRECTORY ${BINARY_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB packages ${OUTPUT}/*.deb)
file(GLOB debug_packages ${OUTPUT}/*.ddeb ${OUTPUT}/*-dbgsym_*.deb)
list(REMOVE_ITEM packages ${debug_packages})
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages besides the debug symbols, not one:\n${output}")
endif()
if(NOT debug_packages)
  message(FATAL_ERROR "cpack made no package of debug symbols:\n${output}")
endif()

# lintian refuses to run as root unless told that it may.
set(as_root "")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  set(as_root --allow-root)
endif()
execute_process(COMMAND ${LINTIAN} ${as_root} --display-info ${packages} ${debug_packages}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE errors)
message(STATUS "lintian on ${packages} ${debug_packages}:\n${report}${errors}")
if(report MATCHES "(^|\n)[EW]: " OR NOT status EQUAL 0)
  message(FATAL_ERROR "lintian reports errors or warnings")
endif()
