// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The German and English example configurations and small variations of them.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace kalendix::testing {

inline std::string joinLines(std::initializer_list<std::string> lines, std::string_view end) {
  std::string text;
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) text += end;
    text += line;
    first = false;
  }
  return text;
}

// The German example: Tagesinfo, C:\BBS\BULL\TODAY.TXT, Weihnachten on 24.12.
inline std::string germanExampleConfiguration() {
  return joinLines(
             {"Tagesinfo", "(reserved)", "C:\\BBS\\BULL", "TODAY.TXT", "D", "24.12", "Weihnachten",
              "@X07", "@X0BViel Spass beim Lesen!", "@X07", "@X09", "@X0E", "@X0F"},
             "\r\n") +
         "\r\n";
}

inline std::string englishExampleConfiguration() {
  return joinLines({"Daily info", "(reserved)", "C:\\BBS\\BULL", "TODAY.TXT", "E", "24.12",
                    "Christmas", "@X07", "@X0BEnjoy your visit!", "@X07", "@X09", "@X0E", "@X0F"},
                   "\r\n") +
         "\r\n";
}

// Thirteen CR LF lines with the German example's values, one of them replaced.
inline std::string configurationWith(int valueNumber, const std::string& value) {
  std::string values[13] = {"Tagesinfo",   "(reserved)", "C:\\BBS\\BULL",
                            "TODAY.TXT",   "D",          "24.12",
                            "Weihnachten", "@X07",       "@X0BViel Spass beim Lesen!",
                            "@X07",        "@X09",       "@X0E",
                            "@X0F"};
  values[valueNumber - 1] = value;
  std::string text;
  for (const std::string& line : values) text += line + "\r\n";
  return text;
}

// The configuration with its first `from` replaced by `to`.
inline std::string replaced(std::string configuration, std::string_view from, std::string_view to) {
  configuration.replace(configuration.find(from), from.size(), to);
  return configuration;
}

constexpr platform::DosDate MONDAY_5_JANUARY_1998{1998, 1, 5, 1};

}  // namespace kalendix::testing
