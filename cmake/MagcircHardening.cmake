# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as dpkg-buildflags gives them to every package
# (_FORTIFY_SOURCE, the stack protector, format checks, -z relro -z now), so
# that the tree `cpack -G DEB` packages is built as Debian builds. The build
# type keeps deciding optimisation and debug information. The sanitized tree
# goes without: its sanitizers check more, and _FORTIFY_SOURCE would hide
# the calls they watch.
option(MAGCIRC_HARDENING "Build with Debian's hardening flags from dpkg-buildflags" ON)
if(NOT MAGCIRC_HARDENING)
  return()
endif()
find_program(MAGCIRC_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT MAGCIRC_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found (package dpkg-dev): building without Debian's hardening flags")
  return()
endif()

function(magcirc_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${MAGCIRC_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-O|^-g$|^-ffile-prefix-map=")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

magcirc_debian_flags(CPPFLAGS cppflags)
magcirc_debian_flags(CXXFLAGS cxxflags)
magcirc_debian_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
message(STATUS "Debian's hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
