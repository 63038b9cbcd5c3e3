# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitized tree: AddressSanitizer with leak checking and
# UndefinedBehaviorSanitizer for every target, and, with MAGCIRC_FUZZ, the
# coverage instrumentation that libFuzzer needs.
#
# The sanitizers' run-time settings are compiled into every executable
# (sanitizer_defaults.cpp.in), so a test or a fuzz target started by hand
# from this tree behaves exactly as it does under ctest: no environment to
# remember. The leak suppressions come from lsan.supp next to this file.

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

if(MAGCIRC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MAGCIRC_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  # libFuzzer only learns from code that carries coverage counters and
  # comparison hooks. The code under test lives in static libraries built
  # apart from the fuzz targets, so the whole tree gets them; in executables
  # without libFuzzer the ASan run-time's empty hooks answer them.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(_magcirc_lsan_supp ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
file(READ ${_magcirc_lsan_supp} MAGCIRC_LSAN_SUPPRESSIONS)
# A C++ raw string cannot hold its own terminator; the file never needs it.
if(MAGCIRC_LSAN_SUPPRESSIONS MATCHES "\\)magcirc\"")
  message(FATAL_ERROR "${_magcirc_lsan_supp} must not contain )magcirc\"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_magcirc_lsan_supp})
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp.in
               ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)

# Linked into every target created after this point: executables get the
# object directly, static libraries carry a copy the linker never pulls.
add_library(magcirc_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
set_target_properties(magcirc_sanitizer_defaults PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
link_libraries(magcirc_sanitizer_defaults)
