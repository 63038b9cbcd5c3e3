# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root, as a packager does
# (DESTDIR=<root> cmake --install <build> --prefix /usr), and compares the
# files found there with installed_files.cmake.
#
#   cmake -DBINARY_DIR=<build> -DSOURCE_DIR=<source> -DAPP_ID=<id>
#         -DROOT=<scratch folder> -P check_install.cmake
foreach(variable BINARY_DIR SOURCE_DIR APP_ID ROOT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_install.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${ROOT})
set(ENV{DESTDIR} ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the install failed:\n${output}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
list(TRANSFORM expected_installed_files PREPEND usr/)
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/*)

set(missing ${expected_installed_files})
if(found)
  list(REMOVE_ITEM missing ${found})
endif()
set(unexpected ${found})
list(REMOVE_ITEM unexpected ${expected_installed_files})
if(missing OR unexpected)
  list(JOIN missing "\n  " missing)
  list(JOIN unexpected "\n  " unexpected)
  message(FATAL_ERROR "the install differs from installed_files.cmake\n"
                      "missing:\n  ${missing}\nnot expected:\n  ${unexpected}")
endif()

# Programs run from where the package puts them and find the system's
# libraries there: no RPATH or RUNPATH (Debian's packages carry none).
foreach(file IN LISTS expected_installed_files)
  if(file MATCHES "^usr/bin/")
    execute_process(COMMAND test -x ${ROOT}/${file} RESULT_VARIABLE not_executable)
    if(not_executable)
      message(FATAL_ERROR "${file} is installed without execute permission")
    endif()
    execute_process(COMMAND readelf -d ${ROOT}/${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "readelf cannot read ${file}")
    endif()
    if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
      message(FATAL_ERROR "${file} is installed with a library path: ${CMAKE_MATCH_0}")
    endif()
  endif()
endforeach()
list(LENGTH found count)
message(STATUS "installed exactly the ${count} expected files under ${ROOT}")
