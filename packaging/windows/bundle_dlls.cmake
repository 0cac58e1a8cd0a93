# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Install-time script: copies into the installed folder every DLL that the given programs
# import, directly or through another copied DLL, found in the given folders, and strips
# it. A name found in none of them is the system's own (KERNEL32.dll and the like).
# Import names are matched as they are written; those of this build's DLLs match their
# file names exactly.
#   CALC_BUNDLE_ROOTS   the program and the plugins it loads by name
#   CALC_BUNDLE_DIRS    where the DLLs lie
#   CALC_BUNDLE_OBJDUMP the target's objdump
#   CALC_BUNDLE_STRIP   the target's strip
cmake_minimum_required(VERSION 3.25)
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
  set(installed $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${name})
  message(STATUS "Bundling: ${name}")
  file(COPY_FILE ${dll} ${installed})
  execute_process(COMMAND ${CALC_BUNDLE_STRIP} --strip-unneeded ${installed}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
