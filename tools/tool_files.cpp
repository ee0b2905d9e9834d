// Reading and checking the tools' promoscreen executables and message files.
#include "tools/tool_files.h"

#include "tools/message_text.h"
#include "intro/text_block.h"
#include "platform/files/i_intro_files.h"

namespace promoscreen {

namespace {

// Five thousand characters and a CR LF.
constexpr platform::ReadLimit MESSAGE_FILE_LIMIT{
    TEXT_BUFFER_SIZE + 2, ": the message has more than 5000 bytes; at most 5000 fit"};

}  // namespace

// Only the path is built here; whether a program exists there shows when it is read.
std::string PromoscreenBesideThisTool() {
  return platform::OwnExecutableDirectory() + "/promoscreen";
}

// Only the bytes are examined; the path serves to name the file in the reason.
platform::Status CheckIntactPromoscreen(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
  if (!ImageIsIntact(bytes))
    return platform::Failure{path + ": not an intact promoscreen executable"};
  return platform::Done{};
}

// A successful result has passed the integrity check, so callers can take the image apart without
// repeating it. Only a regular file within EXECUTABLE_LIMIT is accepted.
platform::Result<std::vector<std::uint8_t>> ReadIntactPromoscreen(const std::string& path) {
  auto bytes = platform::ReadFileBytes(path, EXECUTABLE_LIMIT, platform::FileKind::Regular);
  if (!bytes) return bytes;
  if (const auto intact = CheckIntactPromoscreen(path, *bytes); !intact)
    return platform::Failure{intact.Why()};
  return bytes;
}

platform::Result<std::string> ReadMessageFile(const std::string& path) {
  // The limit leaves room for a line ending, so 5001 bytes pass here too. The text is therefore
  // judged by CheckMessage after MessageFromFile has converted it.
  const auto bytes = platform::ReadFileBytes(path, MESSAGE_FILE_LIMIT, platform::FileKind::Any);
  // The reason is wrapped again because the read yields bytes while this function yields a string.
  if (!bytes) return platform::Failure{bytes.Why()};
  std::string message = MessageFromFile(*bytes);
  const MessageFault fault = CheckMessage(message);
  if (fault != MessageFault::None)
    return platform::Failure{path + ": " + DescribeFault(fault, message)};
  return message;
}

}  // namespace promoscreen
