// SPDX-License-Identifier: GPL-2.0-or-later
// The board's @X colour codes read into lines of coloured runs.
#include "bulletin-view/colour_text.h"

#include <cstddef>
#include <optional>

namespace bulletin_view {

namespace {

constexpr Attribute SAVE_CODE = 0x00;
constexpr Attribute RESTORE_CODE = 0xFF;
constexpr std::size_t CODE_LENGTH = 4;  // @Xbf

std::optional<int> HexDigit(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return std::nullopt;
}

// The value of the whole code at the front of `bytes`; none when there is none.
std::optional<Attribute> CodeAt(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < CODE_LENGTH || bytes[0] != '@' || bytes[1] != 'X') return std::nullopt;
  const auto high = HexDigit(bytes[2]);
  const auto low = HexDigit(bytes[3]);
  if (!high || !low) return std::nullopt;
  return static_cast<Attribute>(*high * 16 + *low);
}

bool LineEndAt(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == '\r' && bytes[1] == '\n';
}

// The lines as they are read: the colour in force, the saved one and the line being filled.
class Reader {
 public:
  void Apply(Attribute code) {
    if (code == SAVE_CODE)
      saved_ = attribute_;
    else if (code == RESTORE_CODE)
      attribute_ = saved_;
    else
      attribute_ = code;
    open_ = true;
  }

  void AddGlyph(std::uint8_t byte) {
    if (line_.empty() || line_.back().attribute != attribute_) line_.push_back({attribute_, {}});
    line_.back().text.push_back(static_cast<char>(byte));
    open_ = true;
  }

  void EndLine() {
    lines_.push_back(std::move(line_));
    line_.clear();
    open_ = false;
  }

  std::vector<ColourLine> Finish() {
    if (open_) EndLine();
    return std::move(lines_);
  }

 private:
  Attribute attribute_ = START_ATTRIBUTE;
  Attribute saved_ = START_ATTRIBUTE;
  ColourLine line_;
  bool open_ = false;  // something was read since the last line end
  std::vector<ColourLine> lines_;
};

}  // namespace

std::vector<ColourLine> ParseColourText(std::span<const std::uint8_t> bytes) {
  Reader reader;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto rest = bytes.subspan(at);
    if (LineEndAt(rest)) {
      reader.EndLine();
      at += 2;
    } else if (const auto code = CodeAt(rest)) {
      reader.Apply(*code);
      at += CODE_LENGTH;
    } else {
      reader.AddGlyph(rest[0]);
      ++at;
    }
  }
  return reader.Finish();
}

}  // namespace bulletin_view
