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
