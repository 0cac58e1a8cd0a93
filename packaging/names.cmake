# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The names under which the calculator is installed, read by ui/ and packaging/.
include(GNUInstallDirs)

# The executable's name and the folder of its read-only files under the data directory.
set(CALC_PROGRAM_NAME quorvane-calculator)
# The application id: desktop entry, icon, metainfo and the window's desktop file name.
set(CALC_APP_ID org.quorvane.Calculator)
# The release date of PROJECT_VERSION, for the metainfo, the man page and the changelog.
set(CALC_RELEASE_DATE 2026-12-16)
# The product's name, its developer and a one-line summary, for the desktop entry, the
# metainfo, the Debian package and the Windows program's version resource.
set(CALC_PRODUCT_NAME "Quorvane Calculator")
set(CALC_DEVELOPER "The Quorvane Calculator authors")
set(CALC_SUMMARY "small desktop calculator with exact factorials")

# The application icon's sizes in pixels, one PNG each in packaging/icons/, named
# <size>.png: the one list that the install rules, the build tree's copy, the program's
# window icon and draw-icon read. The program reads these files and no other.
set(CALC_ICON_SIZES 16 22 24 32 48 64 128 256)
set(CALC_ICON_FILES)
foreach(size IN LISTS CALC_ICON_SIZES)
  list(APPEND CALC_ICON_FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}.png)
endforeach()
# The folder holds exactly the listed files, so that nothing is drawn and left out.
file(GLOB calc_icons_found ${CMAKE_CURRENT_LIST_DIR}/icons/*)
list(SORT calc_icons_found)
set(calc_icons_listed ${CALC_ICON_FILES})
list(SORT calc_icons_listed)
if(NOT calc_icons_found STREQUAL calc_icons_listed)
  message(FATAL_ERROR "packaging/icons/ must hold exactly the sizes of CALC_ICON_SIZES "
                      "(${CALC_ICON_SIZES}), each as <size>.png; it holds: ${calc_icons_found}")
endif()
string(REPLACE ";" "," CALC_ICON_SIZES_LIST "${CALC_ICON_SIZES}")

# The executable's and the program's files' (button images, window icons) folders as
# installed, and the same paths in the build tree, where the executable sits at the same
# place relative to them. On Windows one folder holds them all, the settings file too.
if(WIN32)
  # Qt's platform plugin, which Qt loads from this folder beside the program by its name.
  set(CALC_WINDOWS_PLATFORM_PLUGIN platforms/qwindows.dll)
  set(CALC_INSTALL_BIN_DIR .)
  set(CALC_INSTALL_FILES_DIR .)
  set(CALC_BUILD_BIN_DIR ${PROJECT_BINARY_DIR}/${CALC_PROGRAM_NAME})
  set(CALC_BUILD_FILES_DIR ${CALC_BUILD_BIN_DIR})
  return()
endif()
set(CALC_INSTALL_BIN_DIR ${CMAKE_INSTALL_BINDIR})
set(CALC_INSTALL_FILES_DIR ${CMAKE_INSTALL_DATADIR}/${CALC_PROGRAM_NAME})
set(CALC_BUILD_BIN_DIR ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(CALC_BUILD_FILES_DIR ${PROJECT_BINARY_DIR}/${CALC_INSTALL_FILES_DIR})
# The way from the executable's folder to its files, which the program follows at run time.
file(RELATIVE_PATH CALC_FILES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${CALC_PROGRAM_NAME})
