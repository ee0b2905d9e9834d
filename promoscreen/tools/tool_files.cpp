// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and checking the tools' promoscreen executables and message files.
#include "promoscreen/tools/tool_files.h"

#include "platform/dos/i_file_services.h"
#include "platform/process/i_own_executable.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/message_text.h"

namespace promoscreen {

namespace {

// Five thousand characters and a CR LF: as glyph bytes, or as UTF-8 with a byte order mark and
// at most three bytes a character.
constexpr platform::ReadLimit MESSAGE_BYTES_LIMIT{
    TEXT_BUFFER_SIZE + 2, ": the message has more than 5000 bytes; at most 5000 fit"};
constexpr platform::ReadLimit MESSAGE_UTF8_LIMIT{
    3 + 3 * TEXT_BUFFER_SIZE + 2, ": the message has more than 5000 characters; at most 5000 fit"};

}  // namespace

platform::Result<std::string> PromoscreenBesideThisTool() {
  const auto directory = platform::OwnExecutableDirectory();
  if (!directory) return directory;
  return *directory + "/promoscreen";
}

platform::Status CheckIntactPromoscreen(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
  if (!ImageIsIntact(bytes))
    return platform::Failure{path + ": not an intact promoscreen executable"};
  return platform::Done{};
}

platform::Result<std::vector<std::uint8_t>> ReadIntactPromoscreen(const std::string& path) {
  auto bytes = platform::ReadFileBytes(path, EXECUTABLE_LIMIT, platform::FileKind::Regular);
  if (!bytes) return bytes;
  if (const auto intact = CheckIntactPromoscreen(path, *bytes); !intact)
    return platform::Failure{intact.Why()};
  return bytes;
}

platform::Result<std::string> ReadMessageFile(const std::string& path, MessageEncoding encoding) {
  const bool utf8 = encoding == MessageEncoding::Utf8;
  const auto bytes = platform::ReadFileBytes(path, utf8 ? MESSAGE_UTF8_LIMIT : MESSAGE_BYTES_LIMIT,
                                             platform::FileKind::Any);
  if (!bytes) return platform::Failure{bytes.Why()};
  std::string message = MessageFromFile(*bytes);
  if (utf8) {
    auto glyphs = GlyphBytesFromUtf8(message);
    if (!glyphs) return platform::Failure{path + ":" + glyphs.Why()};
    message = std::move(*glyphs);
  }
  const MessageFault fault = CheckMessage(message);
  if (fault != MessageFault::None)
    return platform::Failure{path + ": " + DescribeFault(fault, message)};
  return message;
}

}  // namespace promoscreen
