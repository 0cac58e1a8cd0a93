# Cross build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix).
#
# CALC_WINDOWS_PREFIX names the Qt, GMP and MPFR for Windows that
# packaging/windows/dependencies.sh builds; its libraries are DLLs, found through pkg-config
# and Qt's CMake packages inside it. Qt's host tools (moc, rcc, uic) come from Debian's Qt
# of the same version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CALC_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CALC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CALC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${CALC_MINGW_PREFIX}-windres)

# The linker writes no time stamp into the PE header, so that the same sources give the
# same program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)

set(CMAKE_FIND_ROOT_PATH /usr/${CALC_MINGW_PREFIX})
if(CALC_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CALC_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${CALC_WINDOWS_PREFIX})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
  # pkg-config reads the prefix's files only, never the build host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${CALC_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# try_compile projects load this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALC_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

