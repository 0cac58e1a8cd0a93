# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The lookup of the system suites' tools, apart so that tests/build/system_tools_test.cmake
# runs it on a table of its own.

# Sets `out` to one line for each program of the table that is not installed, in table
# order: "  <program> (package <package>) for the <suite> tests". The table is triples of
# suite, program (a name looked up like a command, or an absolute path) and Debian package;
# rows whose suite is in `skip` are passed over.
function(calc_missing_tools out skip)
  set(missing)
  set(tools ${ARGN})
  while(tools)
    list(POP_FRONT tools suite program package)
    if(suite IN_LIST skip)
      continue()
    endif()
    # find_program does not search again while its variable holds an earlier row's find.
    unset(found)
    if(IS_ABSOLUTE ${program})
      if(EXISTS ${program})
        set(found ${program})
      endif()
    else()
      find_program(found NAMES ${program} NO_CACHE)
    endif()
    if(NOT found)
      list(APPEND missing "  ${program} (package ${package}) for the ${suite} tests")
    endif()
  endwhile()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()
