# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building with Debian's cross compiler for BBS_TARGET (a GNU triplet) against its cross C
# library, whose loader is BBS_LOADER; the programs and tests run under BBS_QEMU (qemu-user).
# They name the cross C library's loader and libraries where Debian's cross packages put them,
# so that qemu needs no -L prefix, which would also move "/" there. Included by the files of
# each architecture beside it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${BBS_TARGET}-g++)
set(CMAKE_C_COMPILER ${BBS_TARGET}-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${BBS_TARGET})
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BBS_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--dynamic-linker=/usr/${BBS_TARGET}/lib/${BBS_LOADER} -Wl,-rpath,/usr/${BBS_TARGET}/lib -Wl,--disable-new-dtags")
set(CMAKE_CROSSCOMPILING_EMULATOR ${BBS_QEMU})
