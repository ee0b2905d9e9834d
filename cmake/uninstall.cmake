# SPDX-License-Identifier: GPL-2.0-or-later
# Removes the files that an install listed in MANIFEST, then each folder they were in while it is
# empty, up to the folders every prefix has (bin, lib, share, share/man ...), which stay.
#
#   cmake -DMANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} is missing: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders "")
foreach(file IN LISTS installed)
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    file(REMOVE "${file}")
    message(STATUS "Removed ${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# The prefix's own folders: a prefix holds them before any install, and they stay.
set(kept_names bin sbin lib lib64 include etc games src share share/man share/doc share/info)
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    get_filename_component(name "${folder}" NAME)
    get_filename_component(parent_name "${parent}" NAME)
    set(last_two "${parent_name}/${name}")
    if(name IN_LIST kept_names OR last_two IN_LIST kept_names OR parent STREQUAL folder)
      break()
    endif()
    # rmdir removes a folder only when it is empty.
    execute_process(COMMAND rmdir "${folder}" RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      break()
    endif()
    message(STATUS "Removed the empty folder ${folder}")
    set(folder "${parent}")
  endwhile()
endforeach()
