# SPDX-License-Identifier: GPL-3.0-or-later
# magcirc_check_not_loaded(<binary> <regex> <what>): fails when ldd lists a
# library of <binary> that matches <regex>, saying "<binary> loads <what>".
function(magcirc_check_not_loaded binary regex what)
  execute_process(COMMAND ldd "${binary}"
    OUTPUT_VARIABLE loaded ERROR_VARIABLE ldd_error RESULT_VARIABLE ldd_result)
  if(NOT ldd_result EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${binary}: ${ldd_error}")
  endif()
  if(loaded MATCHES "${regex}")
    message(FATAL_ERROR "${binary} loads ${what}:\n${loaded}")
  endif()
endfunction()
