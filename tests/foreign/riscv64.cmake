# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for riscv64 (64-bit RISC-V) with Debian's cross compiler and cross C library.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(BBS_TARGET riscv64-linux-gnu)
set(BBS_LOADER ld-linux-riscv64-lp64d.so.1)
set(BBS_QEMU qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-libc.cmake)
