// Code page 437 conversions and case through the table that the program carries.
#include "platform/cp437/cp437.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/cp437/cp437_table.h"

namespace platform {

namespace {

// One character decoded from UTF-8 and the bytes it took.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The well-formed UTF-8 character at the start of `text`: no overlong forms, no surrogates,
// nothing above U+10FFFF. None when the first bytes are not one.
std::optional<Utf8Character> decodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) return Utf8Character{lead, 1};
  std::size_t length = 4;
  char32_t smallest = 0x10000;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
  } else if (lead < 0xF0 || lead > 0xF4) {
    return std::nullopt;
  }
  char32_t codePoint = lead & (0x7F >> length);
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!isContinuation(byte)) return std::nullopt;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return std::nullopt;
  return Utf8Character{codePoint, length};
}

void appendUtf8(std::string& text, char32_t codePoint) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (codePoint < 0x80) {
    text += byte(codePoint);
  } else if (codePoint < 0x800) {
    text += byte(0xC0 | (codePoint >> 6));
    text += byte(0x80 | (codePoint & 0x3F));
  } else {
    text += byte(0xE0 | (codePoint >> 12));  // the code page has nothing beyond U+FFFF
    text += byte(0x80 | ((codePoint >> 6) & 0x3F));
    text += byte(0x80 | (codePoint & 0x3F));
  }
}

// Converts UTF-8 to code page 437; `other` is called for the bytes that give no code page
// character (with the bytes that a whole character took, or one byte of a broken sequence).
template <typename Other>
std::string fromUtf8(std::string_view utf8, Other other) {
  std::string cp437;
  cp437.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<Utf8Character> character = decodeUtf8(utf8);
    const std::size_t length = character ? character->length : 1;
    const std::optional<std::uint8_t> byte = character ? cp437ByteOf(character->codePoint) : std::nullopt;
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
    {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90}, {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80},
}};

// The glyphs of the control range, which the character table keeps as control characters.
constexpr std::array<std::string_view, 32> CONTROL_GLYPHS = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
constexpr std::string_view DELETE_GLYPH = "⌂";

std::array<std::string, 256> makeGlyphs() {
  std::array<std::string, 256> glyphs;
  for (unsigned byte = 0; byte < glyphs.size(); ++byte) {
    if (byte < CONTROL_GLYPHS.size()) {
      glyphs[byte] = CONTROL_GLYPHS[byte];
    } else if (byte == 0x7F) {
      glyphs[byte] = DELETE_GLYPH;
    } else {
      appendUtf8(glyphs[byte], cp437CodePoint(static_cast<std::uint8_t>(byte)));
    }
  }
  return glyphs;
}

}  // namespace

std::string cp437ToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size() * 3);
  for (const char byte : cp437) appendUtf8(utf8, cp437CodePoint(static_cast<std::uint8_t>(byte)));
  return utf8;
}

std::string utf8ToCp437(std::string_view utf8) {
  return fromUtf8(utf8, [](std::string& cp437, std::string_view) { cp437 += '?'; });
}

std::string hostTextAsCp437(std::string_view text) {
  return fromUtf8(text, [](std::string& cp437, std::string_view bytes) { cp437 += bytes; });
}

const std::string& cp437Glyph(std::uint8_t character) {
  static const std::array<std::string, 256> glyphs = makeGlyphs();
  return glyphs[character];
}

std::string cp437Glyphs(std::string_view cp437) {
  std::string utf8;
  for (const char byte : cp437) utf8 += cp437Glyph(static_cast<std::uint8_t>(byte));
  return utf8;
}

char cp437UpperCase(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  for (auto [lower, upper] : CP437_CASE_PAIRS) {
    if (code == lower) return static_cast<char>(upper);
  }
  return byte;
}

}  // namespace platform
