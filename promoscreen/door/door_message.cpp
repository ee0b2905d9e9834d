// SPDX-License-Identifier: GPL-2.0-or-later
// The message from a file, an executable or the door itself.
#include "promoscreen/door/door_message.h"

#include "platform/host_files/i_search_path.h"
#include "promoscreen/tools/message_encoding.h"
#include "promoscreen/tools/message_text.h"
#include "promoscreen/tools/stored_message.h"
#include "promoscreen/tools/tool_files.h"

namespace promoscreen {

extern const char* const SHIPPED_MESSAGE_UTF8;  // shipped_message.cpp, made from message.txt

namespace {

// The message of the promoscreen at `path`, read from `opened` when it was opened (and checked)
// already.
platform::Result<std::string> MessageOfExecutable(
    const std::string& path, std::optional<platform::OpenedHostFile>* opened = nullptr) {
  const auto bytes = ReadIntactPromoscreen(path, opened);
  if (!bytes) return platform::Failure{bytes.Why()};
  return std::string(StoredMessage(*bytes));
}

}  // namespace

std::string ShippedMessage() {
  const std::string_view text = SHIPPED_MESSAGE_UTF8;
  const auto glyphs = GlyphBytesFromUtf8(
      MessageFromFile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
  return glyphs ? *glyphs : std::string();
}

platform::Result<std::string> ChooseMessage(const DoorOptions& options) {
  if (!options.messageFile.empty())
    return ReadMessageFile(options.messageFile,
                           options.messageBytes ? MessageEncoding::Bytes : MessageEncoding::Utf8);
  if (!options.exe.empty()) return MessageOfExecutable(options.exe);
  if (platform::FindOnPath("promoscreen")) {
    auto chosen = DefaultPromoscreen();
    if (!chosen) return platform::Failure{chosen.Why()};
    return MessageOfExecutable(chosen->path, &chosen->opened);
  }
  // Not on PATH: the one beside the door where there is one, else the shipped message.
  if (const auto beside = PromoscreenBesideThisTool(); beside) {
    if (auto message = MessageOfExecutable(*beside); message) return message;
  }
  return ShippedMessage();
}

}  // namespace promoscreen
