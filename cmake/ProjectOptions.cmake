# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the language level, the warnings and the sanitizers.
add_library(tarvik_options INTERFACE)
target_compile_features(tarvik_options INTERFACE cxx_std_20)
# Includes name their folder from one root: "aprs/APRSParser.h"; the generated
# version header is "generated/TarvikVersion.h" in the build tree.
target_include_directories(tarvik_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR})

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(tarvik_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                  -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                                  -Wnull-dereference -Wsuggest-override)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tarvik_options INTERFACE -Wduplicated-cond -Wlogical-op)
  endif()
  # g++ 12 at -O2 and above reports -Wrestrict for "text" + std::string temporaries
  # inside libstdc++ itself (GCC bug 105329), a false positive that -Werror would
  # turn into a build failure.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tarvik_options INTERFACE -Wno-restrict)
  endif()
  if(TARVIK_WARNINGS_AS_ERRORS)
    target_compile_options(tarvik_options INTERFACE -Werror)
  endif()
  # Hardened as Debian builds its packages: stack protector, stack clash
  # protection, fortified C library calls where the optimiser can see sizes,
  # and a relocation table made read-only and resolved at start. Position-
  # independent executables are the compiler's default here. The sanitizer
  # builds leave these out: they bring their own checks.
  if(NOT TARVIK_SANITIZERS)
    target_compile_options(tarvik_options INTERFACE -fstack-protector-strong -fstack-clash-protection
                                                    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    target_link_options(tarvik_options INTERFACE LINKER:-z,relro,-z,now)
    # On amd64, control-flow protection too: indirect branches land only on
    # marked targets (IBT) and returns are checked against a shadow stack
    # (SHSTK) where the processor and kernel enforce them. The linker keeps the
    # program's property note only when every object carries it.
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
      include(CheckCXXCompilerFlag)
      check_cxx_compiler_flag(-fcf-protection=full TARVIK_HAVE_CF_PROTECTION)
      if(TARVIK_HAVE_CF_PROTECTION)
        target_compile_options(tarvik_options INTERFACE -fcf-protection=full)
      endif()
    endif()
  endif()
  if(TARVIK_SANITIZERS)
    target_compile_options(tarvik_options INTERFACE -fsanitize=${TARVIK_SANITIZERS} -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=all)
    target_link_options(tarvik_options INTERFACE -fsanitize=${TARVIK_SANITIZERS})
  endif()
endif()

# The Qt-free libraries also build clean under -Wconversion: every narrowing
# there is a written cast.
function(tarvik_conversion_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wconversion)
  endif()
endfunction()
