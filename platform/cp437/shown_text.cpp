// SPDX-License-Identifier: GPL-2.0-or-later
// Control characters in names escaped for error lines.
#include "platform/cp437/shown_text.h"

#include <cstdint>

#include "platform/cp437/cp437.h"
#include "platform/cp437/utf8.h"

namespace platform {

namespace {

// Makes text printable by replacing control characters with visible escapes. EscapedText walks
// UTF-8 one character at a time, while Cp437GlyphsEscaped goes byte by byte and turns the rest
// into glyphs. Both share the same helpers, so a control byte looks alike from either.
constexpr char HEX_DIGITS[] = "0123456789abcdef";

bool IsControl(std::uint8_t byte) { return byte < 0x20 || byte == 0x7f; }

void AppendHexEscape(std::string& text, std::uint8_t byte) {
  text += "\\x";
  text += HEX_DIGITS[byte >> 4];
  text += HEX_DIGITS[byte & 0x0f];
}

void AppendControlEscape(std::string& text, std::uint8_t byte) {
  switch (byte) {
    case 0x1b:
      text += "\\e";
      return;
    case '\t':
      text += "\\t";
      return;
    case '\n':
      text += "\\n";
      return;
    case '\r':
      text += "\\r";
      return;
    default:
      AppendHexEscape(text, byte);
  }
}

// Tests the decoded code point, because bytes 80h to 9Fh also occur inside ordinary characters,
// such as C3h 89h for U+00C9.
bool IsC1Control(char32_t codePoint) { return codePoint >= 0x80 && codePoint <= 0x9f; }

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text.front());
    if (byte < 0x80) {
      if (IsControl(byte)) {
        AppendControlEscape(shown, byte);
      } else {
        shown += text.front();
      }
      text.remove_prefix(1);
      continue;
    }
    const std::optional<Utf8Character> character = DecodeUtf8(text);
    if (!character || IsC1Control(character->codePoint)) {
      // A broken sequence gives up one byte, so decoding resumes at the next. A C1 control is
      // escaped whole: U+009B is C2h 9Bh and shows as \xc2\x9b.
      const std::size_t length = character ? character->length : 1;
      for (std::size_t i = 0; i < length; ++i)
        AppendHexEscape(shown, static_cast<std::uint8_t>(text[i]));
      text.remove_prefix(length);
      continue;
    }
    shown += text.substr(0, character->length);
    text.remove_prefix(character->length);
  }
  return shown;
}

std::string Cp437GlyphsEscaped(std::string_view cp437) {
  std::string shown;
  shown.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Must come before the glyph lookup, which would show 1Bh as an arrow and 00h as a blank.
    // Bytes 80h to 9Fh are letters and signs here, so they need no escape.
    if (IsControl(byte)) {
      AppendControlEscape(shown, byte);
    } else {
      shown += Cp437Glyph(byte);
    }
  }
  return shown;
}

}  // namespace platform
