# SPDX-License-Identifier: GPL-3.0-or-later
# Widget tests run headless and twice: once where the user's decimal
# separator is a comma (Russian locale) and once where it is a point.

# The environment of the test run NAME under the "comma" or the "point"
# variant, as environment entries: its locale, and settings of its own, for
# a choice the program remembers (the live rebuilding, say) in the user's
# configuration must not change a test.
function(magcirc_widget_test_environment name variant out)
  if(variant STREQUAL "comma")
    set(numeric ru_RU.UTF-8)
  else()
    set(numeric en_US.UTF-8)
  endif()
  set(${out}
    "LANG=C.UTF-8;LC_ALL=;LC_NUMERIC=${numeric};MAGCIRC_TEST_DECIMAL=${variant};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-settings/${name}"
    PARENT_SCOPE)
endfunction()

function(magcirc_add_widget_test target)
  foreach(variant IN ITEMS comma point)
    magcirc_widget_test_environment(${target}.${variant} ${variant} environment)
    add_test(NAME ${target}.${variant} COMMAND ${target})
    set_tests_properties(${target}.${variant} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${environment}")
  endforeach()
endfunction()
