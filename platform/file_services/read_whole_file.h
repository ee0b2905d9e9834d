// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading a whole file through the intro's file services, never more than a set number of
// bytes, so that an endless or huge file is refused instead of filling the memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services/file_services.h"
#include "platform/result.h"

namespace platform {

struct ReadLimit {
  std::size_t maxBytes;
  // What the failure says after the file's name when it holds more, e.g. ": larger than 64 MiB".
  std::string_view tooLarge;
};

// Reads the open file `handle` from where it stands to its end. `name` names it in failures.
Result<std::vector<std::uint8_t>> ReadWholeFile(FileServices& files, int handle,
                                                const std::string& name, const ReadLimit& limit);

}  // namespace platform
