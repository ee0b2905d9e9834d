// Checks on file names before DOS is asked, and the configuration file name from the command tail.
#include "bulletin/dos_names.h"

#include <array>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"

namespace kalendix {

namespace {

using platform::dos_error::BAD_FILE_NAME;

// Lower- and upper-case pairs of the code page 437 letters: ä ö ü é ñ å ç.
constexpr std::array<std::pair<unsigned char, unsigned char>, 7> CP437_CASE_PAIRS = {{
    {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90}, {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80},
}};

}  // namespace

void requireFileName(std::string_view name) {
  if (name.empty() || platform::hasWildcard(name)) throw platform::RunTimeError{BAD_FILE_NAME};
}

char upperCase(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  for (auto [lower, upper] : CP437_CASE_PAIRS) {
    if (code == lower) return static_cast<char>(upper);
  }
  return byte;
}

std::string configFileNameFrom(std::string_view commandTail) {
  const std::size_t start = commandTail.find_first_not_of(' ');
  if (start == std::string_view::npos) return "KALENDIX.CFG";
  std::string name(commandTail.substr(start));
  for (char& byte : name) byte = upperCase(byte);
  return name;
}

}  // namespace kalendix
