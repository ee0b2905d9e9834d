# SPDX-License-Identifier: GPL-2.0-or-later
# bbs_atomics: what a target that uses std::atomic links with. Where the machine has no
# instructions for an atomic of 64 bits (armel), the compiler calls GCC's libatomic for it;
# elsewhere nothing is added.
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

set(BBS_ATOMICS_PROBE [[
#include <atomic>
#include <cstdint>
std::atomic<std::uint64_t> counter{0};
std::atomic_flag flag;
int main() { return static_cast<int>(++counter) + (flag.test_and_set() ? 1 : 0); }
]])
check_cxx_source_compiles("${BBS_ATOMICS_PROBE}" BBS_ATOMICS_BUILT_IN)
add_library(bbs_atomics INTERFACE)
if(NOT BBS_ATOMICS_BUILT_IN)
  cmake_push_check_state(RESET)
  set(CMAKE_REQUIRED_LIBRARIES atomic)
  check_cxx_source_compiles("${BBS_ATOMICS_PROBE}" BBS_ATOMICS_IN_LIBATOMIC)
  cmake_pop_check_state()
  if(NOT BBS_ATOMICS_IN_LIBATOMIC)
    message(FATAL_ERROR "std::atomic of 64 bits links neither as it is nor with libatomic: "
                        "install GCC's libatomic for the target")
  endif()
  target_link_libraries(bbs_atomics INTERFACE atomic)
endif()
