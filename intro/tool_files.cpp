/*
 * Reads an executable or a message file for the tools and hands over its content only once it has
 * passed its check; otherwise the result is empty and `error` holds the reason.
 */
#include "intro/tool_files.h"

#include "intro/message_text.h"
#include "intro/text_block.h"
#include "platform/i_intro_system.h"

namespace promoscreen {

std::optional<std::vector<std::uint8_t>> ReadIntactPromoscreen(const std::string& path,
                                                               std::string& error) {
  auto bytes = platform::ReadFileBytes(path, error);
  // A failed read skips the check, so the error from ReadFileBytes is kept.
  if (bytes && !ImageIsIntact(*bytes)) {
    error = path + ": not an intact promoscreen executable";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadMessageFile(const std::string& path, std::string& error,
                                           MessageEncoding encoding) {
  const auto bytes = platform::ReadFileBytes(path, error);
  if (!bytes) return std::nullopt;
  std::string message = MessageFromFile(*bytes);
  if (encoding == MessageEncoding::Utf8) {
    auto glyphs = GlyphBytesFromUtf8(message);
    if (!glyphs) {
      error = path + ":" + glyphs.Why();
      return std::nullopt;
    }
    message = std::move(*glyphs);
  }
  // The check comes after the conversion, so it judges the glyph bytes that will be stored and not
  // the UTF-8 text.
  const MessageFault fault = CheckMessage(message);
  if (fault != MessageFault::None) {
    error = path + ": " + DescribeFault(fault, message);
    return std::nullopt;
  }
  return message;
}

}  // namespace promoscreen
