// SPDX-License-Identifier: GPL-2.0-or-later
// The coloured lines as SGR-coloured or plain UTF-8.
#include "bulletin-view/terminal_text.h"

#include "platform/console/ansi_colour.h"
#include "platform/cp437/cp437.h"

namespace bulletin_view {

namespace {

// Writes the lines as UTF-8, with an SGR sequence before each run in AnsiText and none in
// PlainText. Both draw the glyphs with the same call, so their outputs differ only in the
// sequences.
constexpr int BLINK_BIT = 0x8;

std::string SgrOf(Attribute attribute) {
  const int background = attribute >> 4;
  const int foreground = attribute & 0xF;
  // The leading 0 clears the run before, or its blink would carry over into this one. 0x8C gives
  // "0;5;91;40".
  std::string sgr = "\x1b[0;";
  if ((background & BLINK_BIT) != 0) sgr += "5;";
  sgr += std::to_string(platform::AnsiForegroundCode(foreground)) + ";" +
         std::to_string(platform::AnsiBackgroundCode(background)) + "m";
  return sgr;
}

}  // namespace

std::string AnsiText(std::span<const ColourLine> lines) {
  std::string text;
  for (const ColourLine& line : lines) {
    for (const ColourRun& run : line)
      text += SgrOf(run.attribute) + platform::Cp437Glyphs(run.text);
    // A blank line has set no colour, so it needs no reset.
    if (!line.empty()) text += "\x1b[0m";
    text += '\n';
  }
  return text;
}

std::string PlainText(std::span<const ColourLine> lines) {
  std::string text;
  for (const ColourLine& line : lines) {
    for (const ColourRun& run : line) text += platform::Cp437Glyphs(run.text);
    text += '\n';
  }
  return text;
}

}  // namespace bulletin_view
