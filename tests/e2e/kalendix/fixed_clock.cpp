// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into sanitizer and cross builds of kalendix by the end-to-end tests instead of
// libfaketime, whose 0.9.10 release deadlocks while AddressSanitizer starts up and which a cross
// build cannot load: time() answers with the seconds in KALENDIX_FIXED_TIME.
#include <time.h>

#include <cstdlib>

extern "C" time_t time(time_t* result) noexcept {
  const char* fixed = std::getenv("KALENDIX_FIXED_TIME");
  const time_t now = fixed != nullptr ? static_cast<time_t>(std::strtoll(fixed, nullptr, 10)) : 0;
  if (result != nullptr) {
    *result = now;
  }
  return now;
}
