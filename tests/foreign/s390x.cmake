# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for s390x (64-bit, big-endian) with Debian's cross compiler and cross C library.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BBS_TARGET s390x-linux-gnu)
set(BBS_LOADER ld64.so.1)
set(BBS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-libc.cmake)
