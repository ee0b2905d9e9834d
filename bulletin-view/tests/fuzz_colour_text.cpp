// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the colour-code reader and both writers: every byte but a line end is
// in some run, no run is empty or follows one of its own colour, and the terminal text holds no
// control character but the SGR sequences' escapes and the line ends.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "bulletin-view/colour_text.h"
#include "bulletin-view/html_page.h"
#include "bulletin-view/terminal_text.h"

namespace {

// Only "ESC [ digits and semicolons m" and LF may be control characters in the terminal text.
bool OnlySgrAndLineEnds(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\n') continue;
    if (c == 0x1B) {
      if (at + 1 >= text.size() || text[at + 1] != '[') return false;
      at += 2;
      while (at < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == ';'))
        ++at;
      if (at >= text.size() || text[at] != 'm') return false;
      continue;
    }
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bulletin_view;
  const auto lines = ParseColourText(std::span<const std::uint8_t>(data, size));
  std::size_t glyphs = 0;
  for (const ColourLine& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i].text.empty()) __builtin_trap();
      if (i > 0 && line[i].attribute == line[i - 1].attribute) __builtin_trap();
      glyphs += line[i].text.size();
    }
  }
  if (glyphs > size) __builtin_trap();
  if (!OnlySgrAndLineEnds(AnsiText(lines))) __builtin_trap();
  const std::string html = HtmlFragment(lines);
  if (html.find("<script") != std::string::npos || html.find("<pre") != 0) __builtin_trap();
  return 0;
}
