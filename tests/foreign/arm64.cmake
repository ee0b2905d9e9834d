# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for arm64 (64-bit ARM) with Debian's cross compiler and arm64's multiarch
# packages, installed beside the build machine's: its C library, loader and libraries lie where
# an arm64 machine has them, so the programs run under qemu-user as they are.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
