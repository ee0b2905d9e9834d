// Code page 437 conversions through iconv (glibc's "CP437" converter).
#include "platform/cp437/cp437.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace platform {

namespace {

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from, bool fromUtf8)
      : cd_(iconv_open(to, from)), fromUtf8_(fromUtf8) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of `input`; a character that cannot be converted is replaced by
  // `replacement` and skipped (one byte, or one whole UTF-8 sequence).
  std::string convert(std::string_view input, std::string_view replacement) {
    const std::lock_guard lock(mutex_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      char* out = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
      output.append(buffer.data(), buffer.size() - outLeft);
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
        output.append(replacement);
        do {
          ++in;
          --inLeft;
        } while (fromUtf8_ && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
      }
    }
    return output;
  }

 private:
  iconv_t cd_;
  bool fromUtf8_;
  std::mutex mutex_;
};

Converter& fromCp437() {
  static Converter converter("UTF-8", "CP437", false);
  return converter;
}

Converter& toCp437() {
  static Converter converter("CP437", "UTF-8", true);
  return converter;
}

// The glyphs of the control range, which iconv keeps as control characters.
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
      glyphs[byte] = cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    }
  }
  return glyphs;
}

}  // namespace

std::string cp437ToUtf8(std::string_view cp437) { return fromCp437().convert(cp437, "?"); }

std::string utf8ToCp437(std::string_view utf8) { return toCp437().convert(utf8, "?"); }

const std::string& cp437Glyph(std::uint8_t character) {
  static const std::array<std::string, 256> glyphs = makeGlyphs();
  return glyphs[character];
}

}  // namespace platform
