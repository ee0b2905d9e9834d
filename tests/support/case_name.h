// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Readable, stable names for the cases of parameterised tests, made from each case's own words.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace bbs_testing {

// The words in camel case, everything but letters and digits dropped:
// "open a missing file" -> "OpenAMissingFile", "0x22" -> "0x22".
inline std::string CaseName(std::string_view words) {
  std::string name;
  bool wordStart = true;
  for (const char c : words) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isalnum(byte)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
    wordStart = false;
  }
  return name.empty() ? "Empty" : name;
}

// Two hexadecimal digits: 0x8C -> "8C".
inline std::string HexName(unsigned byte) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  return {DIGITS[(byte >> 4) & 15], DIGITS[byte & 15]};
}

// A gtest name generator for cases that carry their description in a member `what`.
struct NameFromWhat {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace bbs_testing
