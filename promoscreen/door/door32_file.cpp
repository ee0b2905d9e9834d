// SPDX-License-Identifier: GPL-2.0-or-later
// The first two lines of a DOOR32.SYS file.
#include "promoscreen/door/door32_file.h"

#include <charconv>
#include <string>

namespace promoscreen {
namespace {

// The next line of `text` without its line end (CR LF or LF) and blanks around it.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // The last line may lack its newline. Then end is npos, and end + 1 would wrap to 0 and leave
  // the same line to be read again. Once the text is used up, further calls return empty lines.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// Accepts only a number that fills the whole text: "2x" stops early and fails, as do an empty line
// and a value too large for int.
bool ReadNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

platform::Result<Door32> ParseDoor32(std::string_view text) {
  const std::string_view typeLine = NextLine(text);
  // Read before the type is checked, but its content matters only for telnet; a local drop file
  // may have no second line.
  const std::string_view handleLine = NextLine(text);
  int type = -1;
  if (!ReadNumber(typeLine, type) || type < 0 || type > 2)
    return platform::Failure{"the first line is no communication type (0, 1 or 2): \"" +
                             std::string(typeLine.substr(0, 40)) + "\""};
  if (type == 0) return Door32{Door32Line::Local, -1};
  if (type == 1) return platform::Failure{"a serial line (communication type 1) is not supported"};
  int handle = -1;
  // Handle 0 is accepted; only negative numbers are refused here.
  if (!ReadNumber(handleLine, handle) || handle < 0)
    return platform::Failure{"the second line is no socket handle: \"" +
                             std::string(handleLine.substr(0, 40)) + "\""};
  return Door32{Door32Line::Telnet, handle};
}

}  // namespace promoscreen
