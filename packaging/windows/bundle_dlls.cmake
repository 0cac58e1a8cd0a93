# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Install-time script: copies into the installed folder every DLL that the given programs
# import, directly or through another copied DLL, found in the given folders; strips every
# program and DLL in the folder; and writes SOURCES.txt, which names the Debian source
# package and exact version that each bundled library comes from. A name found in none of
# the folders is the system's own (KERNEL32.dll and the like). Import names are matched as
# they are written; those of this build's DLLs match their file names exactly.
#   CALC_BUNDLE_ROOTS    the program and the plugins it loads by name
#   CALC_BUNDLE_PLUGINS  those plugins as installed, relative to the folder
#   CALC_BUNDLE_DIRS     where the DLLs lie
#   CALC_BUNDLE_PREFIX   the prefix of Qt, GMP and MPFR, with their versions.txt
#   CALC_BUNDLE_OBJDUMP  the target's objdump
#   CALC_BUNDLE_STRIP    the target's strip
cmake_minimum_required(VERSION 3.25)
set(folder $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX})

set(queue ${CALC_BUNDLE_ROOTS})
set(bundled)
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND ${CALC_BUNDLE_OBJDUMP} -p ${file}
    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: *" "" name "${import}")
    string(STRIP "${name}" name)
    foreach(dir IN LISTS CALC_BUNDLE_DIRS)
      set(dll ${dir}/${name})
      if(EXISTS ${dll} AND NOT dll IN_LIST bundled)
        list(APPEND bundled ${dll})
        list(APPEND queue ${dll})
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

foreach(dll IN LISTS bundled)
  get_filename_component(name ${dll} NAME)
  message(STATUS "Bundling: ${name}")
  file(COPY_FILE ${dll} ${folder}/${name})
endforeach()

# Stripping rewrites the PE header's time stamp with the time of the strip, or with
# SOURCE_DATE_EPOCH: 0 here, as the linker writes it (--no-insert-timestamp), so that the
# same sources give the same bytes.
file(GLOB_RECURSE binaries ${folder}/*.exe ${folder}/*.dll)
list(SORT binaries)
foreach(binary IN LISTS binaries)
  if(binary MATCHES "\\.exe$")
    set(how --strip-all)
  else()
    set(how --strip-unneeded)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                          ${CALC_BUNDLE_STRIP} ${how} ${binary}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# SOURCES.txt: each library under its source package. Qt, GMP and MPFR come from the
# prefix, built from the sources that its versions.txt names (the first line of each
# package, "PACKAGE VERSION"; build times follow);
# the MinGW runtime is Debian's own build, whose package dpkg knows.
file(STRINGS ${CALC_BUNDLE_PREFIX}/versions.txt lines)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+" package "${line}")
  if(NOT DEFINED version_of_${package})
    set(version_of_${package} "${line}")
  endif()
endforeach()
set(prefix_rules "^Qt6|qt6-base" "^q[a-z]+\\.dll$|qt6-base" "^libgmp|gmp" "^libmpfr|mpfr4")

# Each library as "its path|its name in the folder".
set(libraries)
foreach(dll IN LISTS bundled)
  get_filename_component(name ${dll} NAME)
  list(APPEND libraries "${dll}|${name}")
endforeach()
foreach(plugin IN LISTS CALC_BUNDLE_PLUGINS)
  list(APPEND libraries "${CALC_BUNDLE_PREFIX}/plugins/${plugin}|${plugin}")
endforeach()

set(sources)
foreach(entry IN LISTS libraries)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 library)
  list(GET entry 1 shipped)
  get_filename_component(name ${library} NAME)
  set(source)
  string(FIND "${library}" "${CALC_BUNDLE_PREFIX}/" in_prefix)
  if(in_prefix EQUAL 0)
    foreach(rule IN LISTS prefix_rules)
      string(REPLACE "|" ";" rule "${rule}")
      list(GET rule 0 pattern)
      list(GET rule 1 package)
      if(name MATCHES "${pattern}")
        set(source "${version_of_${package}}")
        break()
      endif()
    endforeach()
    set(note "cross-built for Windows from it by packaging/windows/dependencies.sh")
  else()
    file(REAL_PATH ${library} real)
    execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    execute_process(
      COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}|\${Version}|\${Built-Using}"
              ${package}
      OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "|" ";" fields "${fields}")
    list(GET fields 0 source)
    list(GET fields 1 version)
    list(GET fields 2 built_using)
    set(note "Debian's own build of it: binary package ${package} ${version}")
    if(built_using)
      string(APPEND note ",\n    made with the sources of ${built_using}")
    endif()
  endif()
  if(NOT source)
    message(FATAL_ERROR "No source package is known for ${library}")
  endif()
  string(MAKE_C_IDENTIFIER "${source}" key)
  if(NOT source IN_LIST sources)
    list(APPEND sources "${source}")
    set(note_${key} "${note}")
  endif()
  list(APPEND files_${key} ${shipped})
endforeach()

set(text "The sources of the libraries in this folder

Each library beside the calculator is built from a Debian source package, named below
with its exact version. Debian's archive keeps every version of its source packages,
signed, also after a release has moved on (https://snapshot.debian.org/). With a deb-src
entry in apt's sources, `apt-get source PACKAGE=VERSION` fetches one and checks it.
")
list(SORT sources)
foreach(source IN LISTS sources)
  string(MAKE_C_IDENTIFIER "${source}" key)
  list(SORT files_${key})
  list(JOIN files_${key} " " files)
  string(APPEND text "\n${source}\n    ${files}\n    ${note_${key}}\n")
endforeach()
file(WRITE ${folder}/SOURCES.txt "${text}")
