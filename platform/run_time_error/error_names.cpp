// SPDX-License-Identifier: GPL-2.0-or-later
// The English name of each run-time error number.
#include "platform/run_time_error/error_names.h"

#include <array>
#include <utility>

#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

// The entry count is part of the type. One too small does not compile; one too large pads the
// table with a pair of 0 and an empty name, which a lookup of 0 would then find.
constexpr std::array<std::pair<int, std::string_view>, 12> ERROR_NAMES = {{
    {run_time_error_number::ILLEGAL_FUNCTION_CALL, "illegal function call"},
    {run_time_error_number::OUT_OF_MEMORY, "out of memory"},
    {run_time_error_number::FILE_NOT_FOUND, "file not found"},
    {run_time_error_number::DISK_FULL, "disk full"},
    {run_time_error_number::INPUT_PAST_END, "input past end of file"},
    {run_time_error_number::BAD_FILE_NAME, "bad file name"},
    {run_time_error_number::TOO_MANY_FILES, "too many files"},
    {run_time_error_number::PERMISSION_DENIED, "permission denied"},
    {run_time_error_number::DISK_NOT_READY, "disk not ready"},
    {run_time_error_number::DISK_MEDIA_ERROR, "disk media error"},
    {run_time_error_number::ACCESS_DENIED, "path/file access error"},
    {run_time_error_number::PATH_NOT_FOUND, "path not found"},
}};

}  // namespace

// Searches the table from the front: 53 gives "file not found", while an unlisted 99 reaches the
// fallback. The views point to string literals, so the caller may keep a result for as long as it
// likes.
std::string_view DosErrorName(int number) {
  for (const auto& [known, name] : ERROR_NAMES) {
    if (known == number) return name;
  }
  return "run-time error";
}

}  // namespace platform
