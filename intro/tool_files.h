#pragma once
// The files that promoscreen's tools read: a promoscreen executable and a message file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/message_encoding.h"

namespace promoscreen {

// The bytes of the promoscreen at `path` if it is intact; otherwise none, with `error` set.
std::optional<std::vector<std::uint8_t>> ReadIntactPromoscreen(const std::string& path,
                                                               std::string& error);

// The message a file holds (one trailing line end dropped, UTF-8 turned into glyph bytes unless
// the file holds them already) if it fits the block; otherwise none, with `error` set.
std::optional<std::string> ReadMessageFile(const std::string& path, std::string& error,
                                           MessageEncoding encoding = MessageEncoding::Utf8);

}  // namespace promoscreen
