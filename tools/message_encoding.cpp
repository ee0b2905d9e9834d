// Strict UTF-8 decoding (no overlong forms, surrogates or code points past U+10FFFF) to glyph
// bytes, and the way back.
#include "tools/message_encoding.h"

#include <cstdio>
#include <optional>

#include "platform/cp437/cp437_pictures.h"

namespace promoscreen {
namespace {

// Turns UTF-8 into the font's one-byte glyphs and back. On the way in, each character is decoded
// strictly, then looked up as a glyph, and the first one that fails either step ends the
// conversion with its line and column. On the way out, control bytes covered by the picture table,
// and 0x7F, become visible pictures, which the way in maps to the same bytes again.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<std::uint8_t> GlyphOf(char32_t c) {
  // Code points up to 0xFF are their own byte, so é (U+00E9) becomes 0xE9, and control characters
  // such as the line feed pass through.
  if (c <= 0xFF) return static_cast<std::uint8_t>(c);
  if (c == platform::CP437_DELETE_PICTURE) return 0x7F;
  // Starts at 1 because byte 0 has no picture in either direction.
  for (std::uint8_t byte = 1; byte < platform::CP437_CONTROL_PICTURES.size(); ++byte)
    if (platform::CP437_CONTROL_PICTURES[byte] == c) return byte;
  return std::nullopt;
}

struct Decoded {
  char32_t character;
  std::size_t length;
};

// The character that starts at `at`, or none when the bytes there are not UTF-8.
std::optional<Decoded> DecodeOne(std::string_view text, std::size_t at) {
  // The caller keeps `at` inside the text.
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t c = 0, least = 0;
  // 0xC0 and 0xC1 could only start overlong forms, so they are not accepted as leads.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // The lead alone doesn't rule these out: E0 80 80 decodes to 0, below its least of 0x800, ED A0
  // 80 to the surrogate U+D800, and F4 90 80 80 to 0x110000.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Decoded{c, length};
}

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Writes three bytes at most, so `c` must not exceed 0xFFFF. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

platform::Result<std::string> GlyphBytesFromUtf8(std::string_view utf8) {
  // Dropped before counting starts, so the first real character is at 1:1.
  if (utf8.starts_with(BYTE_ORDER_MARK)) utf8.remove_prefix(BYTE_ORDER_MARK.size());
  std::string glyphs;
  unsigned line = 1, column = 1;
  for (std::size_t at = 0; at < utf8.size(); ++column) {
    const auto place = [&] { return std::to_string(line) + ":" + std::to_string(column) + ": "; };
    const auto decoded = DecodeOne(utf8, at);
    // The byte named is the one where the character starts, even when a later byte of the sequence
    // is the wrong one.
    if (!decoded)
      return platform::Failure{place() + "not UTF-8 (byte " +
                               Hex("0x%02X", static_cast<unsigned char>(utf8[at])) + ")"};
    const auto glyph = GlyphOf(decoded->character);
    if (!glyph)
      return platform::Failure{place() + Hex("U+%04X", decoded->character) +
                               " has no glyph in the intro's font"};
    glyphs += static_cast<char>(*glyph);
    at += decoded->length;
    // The loop's own increment then makes the column 1 for the first character of the new line.
    if (decoded->character == '\n') line += 1, column = 0;
  }
  return glyphs;
}

std::string Utf8FromGlyphBytes(std::string_view glyphs) {
  std::string utf8;
  // A first guess, not a bound: characters from U+0800 up take three bytes, and the string grows
  // if needed.
  utf8.reserve(glyphs.size() * 2);
  for (const char byte : glyphs) {
    const auto value = static_cast<unsigned char>(byte);
    if (value > 0 && value < platform::CP437_CONTROL_PICTURES.size()) {
      AppendUtf8(utf8, platform::CP437_CONTROL_PICTURES[value]);
    } else if (value == 0x7F) {
      AppendUtf8(utf8, platform::CP437_DELETE_PICTURE);
    } else {
      // Byte 0 also ends up here and is written as U+0000.
      AppendUtf8(utf8, value);
    }
  }
  return utf8;
}

}  // namespace promoscreen
