# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the build carries control-flow protection (IBT and SHSTK):
# every member of the given static LIBRARIES has the x86 property note, and
# so do the PROGRAMS where the C library's start files have it too. The linker
# keeps a program's note only when every object it links carries one, and
# some C libraries (Debian 12's among them) ship start files without it.
#   cmake -DREADELF=readelf -DSTARTFILE=Scrt1.o "-DLIBRARIES=a.a|b.a" "-DPROGRAMS=p|q" -P CfProtection.cmake
set(feature "x86 feature: IBT, SHSTK")

function(notes file out)
  execute_process(COMMAND ${READELF} --notes ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} failed on ${file}: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(count text pattern out)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" libraries "${LIBRARIES}")
foreach(library IN LISTS libraries)
  notes(${library} text)
  count("${text}" "\nFile: [^\n]*" members)
  count("${text}" "${feature}" marked)
  if(members EQUAL 0 OR NOT marked EQUAL members)
    message(FATAL_ERROR "${library}: ${marked} of ${members} objects carry \"${feature}\"")
  endif()
  message(STATUS "${library}: all ${members} objects carry IBT and SHSTK")
endforeach()

notes(${STARTFILE} start)
string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  notes(${program} text)
  if(text MATCHES "${feature}")
    message(STATUS "${program}: ${feature}")
  elseif(start MATCHES "${feature}")
    message(FATAL_ERROR "${program} lacks \"${feature}\" though ${STARTFILE} has it")
  else()
    message(STATUS "${program}: no program note, as ${STARTFILE} carries none")
  endif()
endforeach()
