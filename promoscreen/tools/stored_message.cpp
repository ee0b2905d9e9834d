// SPDX-License-Identifier: GPL-2.0-or-later
// The characters of the block in the executable's message section.
#include "promoscreen/tools/stored_message.h"

#include "promoscreen/text_block.h"

namespace promoscreen {

std::string_view StoredMessage(std::span<const std::uint8_t> executable) {
  const auto blockAt = static_cast<std::size_t>(*TextBlockOffset(executable));
  const std::size_t length = executable[blockAt] | (std::size_t{executable[blockAt + 1]} << 8);
  return {reinterpret_cast<const char*>(executable.data() + blockAt + 2), length};
}

}  // namespace promoscreen
