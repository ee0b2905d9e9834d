// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 text to glyph bytes, with the place of what has none, and the way back; the pictures of
// the control bytes are code page 437's.
#include "promoscreen/tools/message_encoding.h"

#include <cstdio>
#include <optional>

#include "platform/cp437/cp437_table.h"
#include "platform/cp437/utf8.h"

namespace promoscreen {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<std::uint8_t> GlyphOf(char32_t c) {
  if (c <= 0xFF) return static_cast<std::uint8_t>(c);
  return platform::Cp437ControlByteOf(c);
}

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

platform::Result<std::string> GlyphBytesFromUtf8(std::string_view utf8) {
  if (utf8.starts_with(BYTE_ORDER_MARK)) utf8.remove_prefix(BYTE_ORDER_MARK.size());
  std::string glyphs;
  // A message is one line: the first line break inside it is refused.
  const unsigned line = 1;
  unsigned column = 1;
  for (std::size_t at = 0; at < utf8.size(); ++column) {
    const auto place = [&] { return std::to_string(line) + ":" + std::to_string(column) + ": "; };
    const auto decoded = platform::DecodeUtf8(utf8.substr(at));
    if (!decoded)
      return platform::Failure{place() + "not UTF-8 (byte " +
                               Hex("0x%02X", static_cast<unsigned char>(utf8[at])) + ")"};
    if (decoded->codePoint == '\n' || decoded->codePoint == '\r')
      return platform::Failure{place() + "a line break (" + Hex("U+%04X", decoded->codePoint) +
                               "); the message must be a single line (\u25D9 U+25D9 and \u266A "
                               "U+266A are the glyphs of 0Ah and 0Dh)"};
    const auto glyph = GlyphOf(decoded->codePoint);
    if (!glyph)
      return platform::Failure{place() + Hex("U+%04X", decoded->codePoint) +
                               " has no glyph in the intro's font"};
    glyphs += static_cast<char>(*glyph);
    at += decoded->length;
  }
  return glyphs;
}

std::string Utf8FromGlyphBytes(std::string_view glyphs) {
  std::string utf8;
  utf8.reserve(glyphs.size() * 2);
  for (const char byte : glyphs) {
    const auto value = static_cast<std::uint8_t>(byte);
    platform::AppendUtf8(utf8, platform::Cp437ControlPicture(value).value_or(value));
  }
  return utf8;
}

}  // namespace promoscreen
