# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# cmake -DREPLAY=<calc-replay> -DINPUT=<file> -DEXPECTED=<file> -DOUTPUT=<file> -P compare.cmake
# Pipes INPUT through calc-replay and compares its standard output with EXPECTED, byte
# for byte.
execute_process(COMMAND "${REPLAY}" INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "calc-replay exited with status ${status}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${EXPECTED}"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ "${OUTPUT}" actual)
  message(FATAL_ERROR "calc-replay output differs from ${EXPECTED}:\n${actual}")
endif()
