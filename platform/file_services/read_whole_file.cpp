// SPDX-License-Identifier: GPL-2.0-or-later
// The one loop that reads a file to its end, in chunks, up to a limit.
#include "platform/file_services/read_whole_file.h"

#include <algorithm>
#include <span>

namespace platform {

Result<std::vector<std::uint8_t>> ReadWholeFile(FileServices& files, int handle,
                                                const std::string& name, const ReadLimit& limit) {
  constexpr std::size_t CHUNK = 64 * 1024;
  std::vector<std::uint8_t> bytes;
  // A file of known size is read in one go: room for all of it, and one byte more, which tells a
  // file that holds more from one that ends there (as beyond the limit).
  bytes.reserve(
      static_cast<std::size_t>(std::min<std::uint64_t>(files.SizeHint(handle), limit.maxBytes)) +
      1);
  for (;;) {
    const std::size_t had = bytes.size();
    const std::size_t room = std::max(CHUNK, bytes.capacity() - had);
    const std::size_t asked = std::min(room, limit.maxBytes + 1 - had);
    bytes.resize(had + asked);
    const auto got = files.Read(handle, std::span(bytes).subspan(had, asked));
    if (!got) return Failure{name + ": " + got.Why()};
    bytes.resize(had + *got);
    if (bytes.size() > limit.maxBytes) return Failure{name + std::string(limit.tooLarge)};
    if (*got < asked) return bytes;
  }
}

}  // namespace platform
