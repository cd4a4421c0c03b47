# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian package.
#
# The layout is the usual one under a prefix (/usr for the package):
#   bin/                         the programs
#   share/tarvik/                the data files (demo feed, basemap)
#   share/man/man1/              a manual page per program
#   share/applications/          the desktop entry
#   share/icons/hicolor/         the icon, scalable and 48 and 256 pixels
#   share/metainfo/              the AppStream description
# The program finds its data as ../share/tarvik from its own folder, and an
# installed copy keeps its settings in the user's configuration folder (see
# src/settings/SettingsFolder.h): no path of the build machine is compiled in.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(generated_dir ${CMAKE_BINARY_DIR}/packaging)
file(GLOB data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)

# In the build tree the data files are copied into a "data" folder beside the
# program, where it looks as it does in a portable copy.
if(TARGET tarvik)
  get_target_property(program_dir tarvik BINARY_DIR)
  set(data_copies)
  foreach(file IN LISTS data_files)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${program_dir}/data/${name}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${program_dir}/data
                       COMMAND ${CMAKE_COMMAND} -E copy ${file} ${program_dir}/data/${name}
                       DEPENDS ${file} VERBATIM)
    list(APPEND data_copies ${program_dir}/data/${name})
  endforeach()
  add_custom_target(tarvik_data ALL DEPENDS ${data_copies})
  add_dependencies(tarvik tarvik_data)
endif()

# Manual pages and the changelog are installed compressed, as Debian policy
# asks: gzip -9 -n, so that the same text gives the same bytes.
set(compressed_docs)
function(tarvik_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9 -n -c ${source} > ${output} DEPENDS ${source} VERBATIM)
  set(compressed_docs ${compressed_docs} ${output} PARENT_SCOPE)
endfunction()

# Every program with its manual page, packaging/man/<program>.1.in.
foreach(program tarvik tarvik-decode tarvik-circles tarvik-history)
  if(NOT TARGET ${program})
    continue()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(EXISTS ${packaging_dir}/man/${program}.1.in)
    configure_file(${packaging_dir}/man/${program}.1.in ${generated_dir}/${program}.1 @ONLY)
    tarvik_gzip(${generated_dir}/${program}.1 ${generated_dir}/${program}.1.gz)
    install(FILES ${generated_dir}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    # scripts/test-package fails on an installed program without its page.
    message(WARNING "${program} has no manual page (${packaging_dir}/man/${program}.1.in)")
  endif()
endforeach()

# The licence of the package and of every data file it ships, and the
# changelog (a native package's, so changelog.gz). Both are the source
# package's own files in debian/, which dpkg-buildpackage builds from too.
set(debian_dir ${PROJECT_SOURCE_DIR}/debian)
tarvik_gzip(${debian_dir}/changelog ${generated_dir}/changelog.gz)
install(FILES ${debian_dir}/copyright ${generated_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvik)
add_custom_target(tarvik_docs ALL DEPENDS ${compressed_docs})

# The package's version is the changelog's latest; the programs say
# PROJECT_VERSION. The two must agree, or --version names another package.
file(STRINGS ${debian_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tarvik \\(([^)]+)\\) ")
  message(FATAL_ERROR "${debian_dir}/changelog does not start with \"tarvik (VERSION) ...\"")
elseif(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${debian_dir}/changelog is at ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_dir}/changelog ${debian_dir}/control)

# Whatever is in data/ is installed, so new data files come along by themselves.
install(FILES ${data_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvik)

if(TARGET tarvik)
  configure_file(${packaging_dir}/tarvik.desktop.in ${generated_dir}/${TARVIK_APP_ID}.desktop @ONLY)
  configure_file(${packaging_dir}/tarvik.metainfo.xml.in ${generated_dir}/${TARVIK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${generated_dir}/${TARVIK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${generated_dir}/${TARVIK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  set(icons_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${packaging_dir}/icons/tarvik.svg DESTINATION ${icons_dir}/scalable/apps RENAME ${TARVIK_APP_ID}.svg)
  foreach(size 48 256)
    install(FILES ${packaging_dir}/icons/tarvik-${size}.png DESTINATION ${icons_dir}/${size}x${size}/apps
            RENAME ${TARVIK_APP_ID}.png)
  endforeach()
endif()

# The Debian package: tarvik_<version>_<arch>.deb. Its library dependencies
# come from dpkg-shlibdeps (Debian dpkg-dev) run over the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR "The Tarvik developers")
set(CPACK_PACKAGE_CONTACT "The Tarvik developers <${TARVIK_CONTACT_EMAIL}>")
# The summary and the description are debian/control's, so that both
# packages describe themselves alike: the first line of the binary package's
# Description field, and its continuation lines without their leading space
# (" ." marks an empty line).
file(READ ${debian_dir}/control control_text)
if(NOT control_text MATCHES "\nDescription: ([^\n]+)\n((( [^\n]*)\n?)+)")
  message(FATAL_ERROR "${debian_dir}/control has no binary package description")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
set(description "\n${CMAKE_MATCH_2}")
string(REPLACE "\n " "\n" description "${description}")
string(REPLACE "\n.\n" "\n\n" description "${description}")
string(STRIP "${description}" description)
set(CPACK_PACKAGE_DESCRIPTION "${description}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARVIK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
