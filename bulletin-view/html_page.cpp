// SPDX-License-Identifier: GPL-2.0-or-later
// The coloured lines as an HTML <pre>, and the page around it.
#include "bulletin-view/html_page.h"

#include "platform/cp437/cp437.h"

namespace bulletin_view {

namespace {

// The 16 colours of the VGA's text modes, by PC colour number.
constexpr const char* PC_COLOUR_RGB[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr const char* PRE_STYLE =
    "margin:0;padding:0.5em;background:#000000;color:#aaaaaa;line-height:1.2;"
    "font-family:'DejaVu Sans Mono','Liberation Mono','Noto Sans Mono',Consolas,"
    "'Courier New',monospace";

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string SpanOf(const ColourRun& run) {
  return std::string("<span style=\"color:") + PC_COLOUR_RGB[run.attribute & 0xF] +
         ";background:" + PC_COLOUR_RGB[run.attribute >> 4] + "\">" +
         Escaped(platform::Cp437Glyphs(run.text)) + "</span>";
}

}  // namespace

std::string HtmlFragment(std::span<const ColourLine> lines) {
  // A line end right after <pre> is dropped by every HTML reader, so the first line starts after
  // one even when it is blank.
  std::string html = std::string("<pre style=\"") + PRE_STYLE + "\">\n";
  for (const ColourLine& line : lines) {
    for (const ColourRun& run : line) html += SpanOf(run);
    html += '\n';
  }
  return html + "</pre>\n";
}

std::string HtmlPage(std::span<const ColourLine> lines, std::string_view title) {
  const std::string shownTitle = Escaped(platform::Cp437Glyphs(platform::HostTextAsCp437(title)));
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         shownTitle +
         "</title>\n<style>html,body{margin:0;background:#000000}</style>\n</head>\n<body>\n" +
         HtmlFragment(lines) + "</body>\n</html>\n";
}

}  // namespace bulletin_view
