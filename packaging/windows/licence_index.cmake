# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Install-time script: writes licenses/INDEX.txt in the installed folder, which names every
# licence text there, folder by folder, with what each folder covers.
cmake_minimum_required(VERSION 3.25)
set(dir $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/licenses)

# What each folder covers; a folder without a line here stops the install.
set(covers_gmp "GMP, libgmp-10.dll")
set(covers_mpfr "MPFR, libmpfr-6.dll")
set(covers_mingw-w64 "the MinGW-w64 runtime: gcc-runtime.txt for GCC's libstdc++-6.dll
and libgcc_s_seh-1.dll, mingw-w64.txt for winpthreads' libwinpthread-1.dll")
set(covers_qtbase "Qt: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and platforms/qwindows.dll,
used under LGPL-3.0-only. 3rdparty/ holds the texts of the code and data inside Qt's sources
that others wrote, one folder each, named as Qt names them; some are of parts that this
build of Qt leaves out. 3rdparty/unicode/ covers the Unicode data that QtCore's character
tables and locale data are made from")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
list(REMOVE_ITEM files INDEX.txt)
list(SORT files)
set(folders)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT folder IN_LIST folders)
    list(APPEND folders ${folder})
  endif()
endforeach()

set(text "The licence texts of the libraries in the calculator's folder

The calculator's own licence is LICENSE, one folder up. This folder holds one folder per
library, each listed below with what it covers and every text in it.
")
foreach(folder IN LISTS folders)
  if(NOT DEFINED covers_${folder})
    message(FATAL_ERROR "licenses/${folder}/ has no line in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  string(APPEND text "\n${folder}/: ${covers_${folder}}\n")
  foreach(file IN LISTS files)
    if(file MATCHES "^${folder}/")
      string(APPEND text "    ${file}\n")
    endif()
  endforeach()
endforeach()
file(WRITE ${dir}/INDEX.txt "${text}")
