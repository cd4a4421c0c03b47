# SPDX-License-Identifier: GPL-3.0-or-later
# Control-flow protection: every object of the static LIBRARIES carries the x86
# IBT and SHSTK note, and so does each of the PROGRAMS unless the C library's
# STARTFILE lacks it (Debian 12's does), as the linker then drops it.
#   cmake -DREADELF=readelf -DSTARTFILE=Scrt1.o "-DLIBRARIES=a.a|b.a" "-DPROGRAMS=p|q" -P CfProtection.cmake
cmake_minimum_required(VERSION 3.25)
set(feature "x86 feature: IBT, SHSTK")
string(REPLACE "|" ";" libraries "${LIBRARIES}")
string(REPLACE "|" ";" programs "${PROGRAMS}")
execute_process(COMMAND ${READELF} --notes ${STARTFILE} OUTPUT_VARIABLE start)
foreach(file IN LISTS libraries programs)
  execute_process(COMMAND ${READELF} --notes ${file} OUTPUT_VARIABLE notes RESULT_VARIABLE rc)
  string(REGEX MATCHALL "\nFile: " members "${notes}")
  string(REGEX MATCHALL "${feature}" marked "${notes}")
  list(LENGTH members members)
  list(LENGTH marked marked)
  if(file IN_LIST programs AND NOT start MATCHES "${feature}")
    message(STATUS "${file}: no note to check, ${STARTFILE} carries none")
  elseif(NOT rc EQUAL 0 OR marked EQUAL 0 OR (file IN_LIST libraries AND NOT marked EQUAL members))
    message(FATAL_ERROR "${file}: ${marked} of ${members} objects carry \"${feature}\"")
  endif()
endforeach()
