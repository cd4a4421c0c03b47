# SPDX-License-Identifier: GPL-3.0-or-later
# Decodes a generated packet mix and a file of odd paths with the clock
# pinned, and checks the SHA-256 of the whole output: a change to any decoded
# field of any line shows up, without keeping megabytes of expected output.
#   FEED     the mix generator (tarvik_soak_feed); LINES lines are generated
#   TOOL     the decoder tool
#   ARGS     its output options, separated by "|"
#   INPUTS   further input files, separated by "|"
#   SHA256   the expected digest of standard output
#   WORKDIR  where the generated mix and the output are written
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" inputs "${INPUTS}")
set(mix ${WORKDIR}/decode-hash-mix.txt)
set(output ${WORKDIR}/decode-hash-output.txt)
execute_process(COMMAND ${FEED} ${mix} ${LINES} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the mix generator failed: ${rc}")
endif()
execute_process(COMMAND ${TOOL} ${args} ${mix} ${inputs} RESULT_VARIABLE rc OUTPUT_FILE ${output})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the decoder failed: ${rc}")
endif()
file(SHA256 ${output} digest)
if(NOT digest STREQUAL SHA256)
  message(FATAL_ERROR "output digest ${digest}, expected ${SHA256}; the output is in ${output}")
endif()
