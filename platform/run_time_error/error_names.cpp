// SPDX-License-Identifier: GPL-2.0-or-later
// The English name of each run-time error number.
#include "platform/run_time_error/error_names.h"

#include <array>
#include <utility>

#include "platform/run_time_error/run_time_error.h"

namespace platform {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 12> ERROR_NAMES = {{
    {dos_error::ILLEGAL_FUNCTION_CALL, "illegal function call"},
    {dos_error::OUT_OF_MEMORY, "out of memory"},
    {dos_error::FILE_NOT_FOUND, "file not found"},
    {dos_error::DISK_FULL, "disk full"},
    {dos_error::INPUT_PAST_END, "input past end of file"},
    {dos_error::BAD_FILE_NAME, "bad file name"},
    {dos_error::TOO_MANY_FILES, "too many files"},
    {dos_error::PERMISSION_DENIED, "permission denied"},
    {dos_error::DISK_NOT_READY, "disk not ready"},
    {dos_error::DISK_MEDIA_ERROR, "disk media error"},
    {dos_error::ACCESS_DENIED, "path/file access error"},
    {dos_error::PATH_NOT_FOUND, "path not found"},
}};

}  // namespace

std::string_view DosErrorName(int number) {
  for (const auto& [known, name] : ERROR_NAMES) {
    if (known == number) return name;
  }
  return "run-time error";
}

}  // namespace platform
