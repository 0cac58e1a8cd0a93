# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The Windows program's resources: the application icon, made at build time from the PNG
# images of packaging/icons (the Linux icons' artwork and sizes), the version resource
# and the manifest. ui/ adds them to the program with calc_windows_resources.
include(${CMAKE_CURRENT_LIST_DIR}/../names.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# calc_windows_resources(target): compiles the resources into the target.
function(calc_windows_resources target)
  set(packaging ${PROJECT_SOURCE_DIR}/packaging)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows_resources)
  set(CALC_ICON_FILE ${dir}/${CALC_PROGRAM_NAME}.ico)
  set(CALC_MANIFEST_FILE ${dir}/${CALC_PROGRAM_NAME}.manifest)
  set(rc ${dir}/${CALC_PROGRAM_NAME}.rc)

  file(GLOB pngs CONFIGURE_DEPENDS ${packaging}/icons/*.png)
  list(SORT pngs)
  add_custom_command(OUTPUT ${CALC_ICON_FILE}
    COMMAND Python3::Interpreter ${packaging}/windows/make_icon.py ${CALC_ICON_FILE} ${pngs}
    DEPENDS ${packaging}/windows/make_icon.py ${pngs}
    COMMENT "Making the application icon"
    VERBATIM)

  # The version in the forms Windows wants; the copyright line and the licence's name from
  # LICENSE.
  set(CALC_VERSION_QUAD
      ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  string(REPLACE "." "," CALC_VERSION_COMMAS ${CALC_VERSION_QUAD})
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CALC_LICENSE_NAME LIMIT_COUNT 1)
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CALC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  string(SUBSTRING "${CALC_SUMMARY}" 0 1 first)
  string(SUBSTRING "${CALC_SUMMARY}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(CALC_DESCRIPTION "${first}${rest}")
  configure_file(${packaging}/windows/${CALC_PROGRAM_NAME}.manifest.in ${CALC_MANIFEST_FILE}
                 @ONLY)
  configure_file(${packaging}/windows/${CALC_PROGRAM_NAME}.rc.in ${rc} @ONLY)

  # The installer carries the same icon.
  set_property(GLOBAL PROPERTY CALC_WINDOWS_ICON_FILE ${CALC_ICON_FILE})
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${CALC_ICON_FILE};${CALC_MANIFEST_FILE}")
endfunction()
