// The files the tools read: an intact promoscreen and a message file.
#include "tools/tool_files.h"

#include "tools/message_text.h"
#include "intro/text_block.h"
#include "platform/files/i_intro_files.h"

namespace promoscreen {

std::optional<std::vector<std::uint8_t>> ReadIntactPromoscreen(const std::string& path,
                                                               std::string& error) {
  auto bytes = platform::ReadFileBytes(path, error);
  if (bytes && !ImageIsIntact(*bytes)) {
    error = path + ": not an intact promoscreen executable";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadMessageFile(const std::string& path, std::string& error) {
  const auto bytes = platform::ReadFileBytes(path, error);
  if (!bytes) return std::nullopt;
  std::string message = MessageFromFile(*bytes);
  const MessageFault fault = CheckMessage(message);
  if (fault != MessageFault::None) {
    error = path + ": " + DescribeFault(fault, message);
    return std::nullopt;
  }
  return message;
}

}  // namespace promoscreen
