// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 conversions and case through the table that the program carries.
#include "platform/cp437/cp437.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/cp437/cp437_table.h"
#include "platform/cp437/utf8.h"

namespace platform {

namespace {

// Converts UTF-8 to code page 437; `other` is called for the bytes that give no code page
// character (with the bytes that a whole character took, or one byte of a broken sequence).
template <typename Other>
std::string FromUtf8(std::string_view utf8, Other other) {
  std::string cp437;
  cp437.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<Utf8Character> character = DecodeUtf8(utf8);
    const std::size_t length = character ? character->length : 1;
    const std::optional<std::uint8_t> byte =
        character ? Cp437ByteOf(character->codePoint) : std::nullopt;
    if (byte) {
      cp437 += static_cast<char>(*byte);
    } else {
      other(cp437, utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return cp437;
}

// Lower- and upper-case pairs of the code page 437 letters: ä ö ü é ñ å ç.
constexpr std::array<std::pair<unsigned char, unsigned char>, 7> CP437_CASE_PAIRS = {{
    {0x84, 0x8E},
    {0x94, 0x99},
    {0x81, 0x9A},
    {0x82, 0x90},
    {0xA4, 0xA5},
    {0x86, 0x8F},
    {0x87, 0x80},
}};

std::array<std::string, 256> MakeGlyphs() {
  std::array<std::string, 256> glyphs;
  for (unsigned byte = 0; byte < glyphs.size(); ++byte) {
    const auto character = static_cast<std::uint8_t>(byte);
    if (character == 0) {
      glyphs[byte] = " ";
    } else {
      AppendUtf8(glyphs[byte], Cp437ControlPicture(character).value_or(Cp437CodePoint(character)));
    }
  }
  return glyphs;
}

}  // namespace

std::string HostTextAsCp437(std::string_view text) {
  return FromUtf8(text, [](std::string& cp437, std::string_view bytes) { cp437 += bytes; });
}

const std::string& Cp437Glyph(std::uint8_t character) {
  static const std::array<std::string, 256> glyphs = MakeGlyphs();
  return glyphs[character];
}

std::string Cp437Glyphs(std::string_view cp437) {
  std::string utf8;
  for (const char byte : cp437) utf8 += Cp437Glyph(static_cast<std::uint8_t>(byte));
  return utf8;
}

char Cp437UpperCase(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  for (auto [lower, upper] : CP437_CASE_PAIRS) {
    if (code == lower) return static_cast<char>(upper);
  }
  return byte;
}

std::string Cp437UpperCased(std::string text) {
  for (char& byte : text) byte = Cp437UpperCase(byte);
  return text;
}

}  // namespace platform
