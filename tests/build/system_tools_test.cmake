# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# calc_missing_tools names every missing program, also after a row that was found, and
# passes over the suites it is told to skip:
#   cmake -P system_tools_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../system_tools.cmake)

calc_missing_tools(missing "skipped"
  first    sh                                  shell
  first    calc-no-such-program                absent
  skipped  calc-no-such-skipped-program        skipped
  second   /calc/no/such/absolute/program      absolute
  second   /bin/sh                             shell
  second   sh                                  shell
)
set(expected
  "  calc-no-such-program (package absent) for the first tests"
  "  /calc/no/such/absolute/program (package absolute) for the second tests")
if(NOT missing STREQUAL expected)
  message(FATAL_ERROR "missing tools:\n  got      ${missing}\n  expected ${expected}")
endif()
message(STATUS "ok: every missing program named, skipped suites passed over")
