// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into kalendix by the terminal test: every nanosleep lasts a hundred times as long, so
// the beep's wait outlasts the test's steps however loaded the machine is.
#include <dlfcn.h>
#include <time.h>

extern "C" int nanosleep(const timespec* request, timespec* remaining) {
  using Nanosleep = int (*)(const timespec*, timespec*);
  static const auto real = reinterpret_cast<Nanosleep>(dlsym(RTLD_NEXT, "nanosleep"));
  constexpr long long STRETCH = 100;
  const long long nanoseconds =
      (static_cast<long long>(request->tv_sec) * 1'000'000'000LL + request->tv_nsec) * STRETCH;
  const timespec longer{static_cast<time_t>(nanoseconds / 1'000'000'000LL),
                        static_cast<long>(nanoseconds % 1'000'000'000LL)};
  const int result = real(&longer, remaining);
  if (result != 0 && remaining != nullptr) {
    // The caller goes on with its own share of what is left.
    const long long left =
        (static_cast<long long>(remaining->tv_sec) * 1'000'000'000LL + remaining->tv_nsec) /
        STRETCH;
    *remaining = {static_cast<time_t>(left / 1'000'000'000LL),
                  static_cast<long>(left % 1'000'000'000LL)};
  }
  return result;
}
