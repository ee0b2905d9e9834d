// The block begins where the ELF headers say the image ends.
#include "promoscreen/tools/stored_message.h"

#include "promoscreen/text_block.h"

namespace promoscreen {

std::string_view StoredMessage(std::span<const std::uint8_t> executable) {
  const auto imageSize = static_cast<std::size_t>(*ElfImageSize(executable));
  const auto* characters = reinterpret_cast<const char*>(executable.data() + imageSize + 2);
  return {characters, executable.size() - imageSize - 2};
}

}  // namespace promoscreen
