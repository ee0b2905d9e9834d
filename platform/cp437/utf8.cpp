// SPDX-License-Identifier: GPL-2.0-or-later
// Strict UTF-8 decoding and encoding.
#include "platform/cp437/utf8.h"

namespace platform {

namespace {

// Converts between code points and UTF-8 bytes, one character at a time. The decoder takes length
// and smallest allowed value from the lead byte, gathers six bits from each further byte and
// checks the range at the end. The encoder picks the shortest form by range.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

char continuation(char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); }

}  // namespace

std::optional<Utf8Character> DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) return Utf8Character{lead, 1};
  std::size_t length = 4;
  char32_t smallest = 0x10000;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
  } else if (lead < 0xF0 || lead > 0xF4) {
    return std::nullopt;
  }
  // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2
  // 8C 82 the value grows from 0x2 to 0x8C to 0x2302.
  char32_t codePoint = lead & (0x7F >> length);
  // Must come before the loop, which reads up to text[length - 1].
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return std::nullopt;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The lead byte alone does not rule out overlong forms: E0 80 80 gets this far with the value 0,
  // below the 0x800 that three bytes require.
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return std::nullopt;
  return Utf8Character{codePoint, length};
}

void AppendUtf8(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    // U+00E4 gives 0xC0 | 3 = C3, then 0x80 | 0x24 = A4; continuation() masks off the higher bits
    // itself.
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += continuation(codePoint);
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += continuation(codePoint >> 6);
    text += continuation(codePoint);
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += continuation(codePoint >> 12);
    text += continuation(codePoint >> 6);
    text += continuation(codePoint);
  }
}

}  // namespace platform
