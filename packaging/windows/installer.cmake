# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# CPack's External generator runs this script on the staged folder (the zip's files): it
# writes the lists of files that the installer copies and the uninstaller removes, and
# makes the per-user installer from installer.nsi with makensis. Run alone with -P, with
# these variables set on the command line, it makes an installer of any folder.
#   CPACK_TEMPORARY_DIRECTORY   the folder to install, as the program's folder
#   CPACK_TOPLEVEL_DIRECTORY    a scratch folder, where the installer is written
#   CPACK_PACKAGE_FILE_NAME     the installer is this name with "-setup.exe"
#   CPACK_PACKAGE_VERSION       the version, MAJOR.MINOR.PATCH
#   CPACK_CALC_PRODUCT_NAME     the product's name: shortcut, install folder, Apps list
#   CPACK_CALC_PUBLISHER        the publisher in the Apps list and the version resource
#   CPACK_CALC_APP_ID           the name of the Uninstall entry's key
#   CPACK_CALC_PROGRAM          the program's file name in the folder
#   CPACK_CALC_ICON             the program's icon file
#   CPACK_CALC_MAKENSIS         makensis
# The folder must hold LICENSE, which the installer shows, and the program.
cmake_minimum_required(VERSION 3.25)
set(stage ${CPACK_TEMPORARY_DIRECTORY})
set(scratch ${CPACK_TOPLEVEL_DIRECTORY})
set(installer ${scratch}/${CPACK_PACKAGE_FILE_NAME}-setup.exe)
foreach(needed IN ITEMS ${CPACK_CALC_PROGRAM} LICENSE)
  if(NOT EXISTS ${stage}/${needed})
    message(FATAL_ERROR "The folder to install, ${stage}, has no ${needed}")
  endif()
endforeach()

# What the installer copies: each folder's files after a SetOutPath to it; what the
# uninstaller removes: every file, then the folders, each before the one that holds it.
# NSIS reads "$" and quotes in a file name as its own syntax.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)
set(copy "!macro CALC_INSTALL_FILES\n")
set(remove "!macro CALC_REMOVE_FILES\n")
set(folders)
set(current "none yet")
set(bytes 0)
foreach(file IN LISTS files)
  if(file MATCHES "[$\"`]")
    message(FATAL_ERROR "NSIS cannot take the file name ${file}")
  endif()
  get_filename_component(folder ${file} DIRECTORY)
  if(NOT folder STREQUAL current)
    set(current "${folder}")
    if(folder)
      list(APPEND folders ${folder})
    endif()
    string(REPLACE "/" "\\" windows_folder "$INSTDIR/${folder}")
    string(REGEX REPLACE "\\\\$" "" windows_folder "${windows_folder}")
    string(APPEND copy "  SetOutPath \"${windows_folder}\"\n")
  endif()
  string(APPEND copy "  File \"${stage}/${file}\"\n")
  string(REPLACE "/" "\\" windows_file "${file}")
  string(APPEND remove "  Delete \"$INSTDIR\\${windows_file}\"\n")
  file(SIZE ${stage}/${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
# Every folder that holds a file, and the folders between it and the top.
set(all_folders)
foreach(folder IN LISTS folders)
  while(folder)
    list(APPEND all_folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES all_folders)
# Descending order puts a folder after every folder inside it.
list(SORT all_folders ORDER DESCENDING)
foreach(folder IN LISTS all_folders)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
string(APPEND copy "!macroend\n")
string(APPEND remove "!macroend\n")
# The Apps list shows the size in KiB.
math(EXPR kib "(${bytes} + 1023) / 1024")
file(WRITE ${scratch}/files.nsh "${copy}${remove}!define CALC_INSTALLED_KIB ${kib}\n")

# The version as Windows writes it, in four numbers; the copyright line and the licence's
# name from LICENSE, as the program's version resource has them.
string(REGEX MATCHALL "[0-9]+" numbers "${CPACK_PACKAGE_VERSION}")
list(APPEND numbers 0 0 0 0)
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "." version_quad)
file(STRINGS ${stage}/LICENSE licence_name LIMIT_COUNT 1)
file(STRINGS ${stage}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)

execute_process(
  COMMAND ${CPACK_CALC_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
          "-DCALC_PRODUCT=${CPACK_CALC_PRODUCT_NAME}"
          "-DCALC_VERSION=${CPACK_PACKAGE_VERSION}"
          "-DCALC_VERSION_QUAD=${version_quad}"
          "-DCALC_PUBLISHER=${CPACK_CALC_PUBLISHER}"
          "-DCALC_COPYRIGHT=${copyright}, ${licence_name}"
          "-DCALC_APP_ID=${CPACK_CALC_APP_ID}"
          "-DCALC_PROGRAM=${CPACK_CALC_PROGRAM}"
          "-DCALC_ICON=${CPACK_CALC_ICON}"
          "-DCALC_LICENSE=${stage}/LICENSE"
          "-DCALC_FILES=${scratch}/files.nsh"
          "-DCALC_OUTFILE=${installer}"
          ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
  COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${installer})
