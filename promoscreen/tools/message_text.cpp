// SPDX-License-Identifier: GPL-2.0-or-later
// A message file as the block takes it: at most 5000 bytes, one trailing line end dropped.
#include "promoscreen/tools/message_text.h"

#include "promoscreen/text_block.h"

namespace promoscreen {

std::string MessageFromFile(std::span<const std::uint8_t> bytes) {
  std::string message(bytes.begin(), bytes.end());
  if (message.ends_with("\r\n")) {
    message.resize(message.size() - 2);
  } else if (message.ends_with('\n')) {
    message.pop_back();
  }
  return message;
}

MessageFault CheckMessage(std::string_view message) {
  if (message.size() > TEXT_BUFFER_SIZE) return MessageFault::TooLong;
  return MessageFault::None;
}

std::string DescribeFault(MessageFault fault, std::string_view message) {
  switch (fault) {
    case MessageFault::TooLong:
      return MessageTooLong(message.size());
    case MessageFault::None:
      break;
  }
  return {};
}

}  // namespace promoscreen
