# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for armel (32-bit ARM, ARMv5T with soft floating point) with Debian's cross
# compiler and cross C library.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BBS_TARGET arm-linux-gnueabi)
set(BBS_LOADER ld-linux.so.3)
set(BBS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-libc.cmake)
