// SPDX-License-Identifier: GPL-2.0-or-later
// The formatting rules for numbers and fixed-width texts.
#include "kalendix/text_format.h"

#include <algorithm>
#include <cstdlib>

namespace kalendix {

namespace {

// Builds number and text fields byte by byte, without locale or stream formatting. numberText and
// templateText both take their digits from here and add the sign themselves.
std::string digitsOf(int value) {
  // Widened first, because the magnitude of the smallest int does not fit in an int.
  long long magnitude = std::llabs(static_cast<long long>(value));
  return std::to_string(magnitude);
}

}  // namespace

std::string numberText(int value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += digitsOf(value);
  text += ' ';
  return text;
}

std::string fieldText(std::string_view text, int width) {
  // A negative width counts as 0 and gives an empty field.
  const std::size_t size = static_cast<std::size_t>(std::max(width, 0));
  std::string field(text.substr(0, size));
  field.resize(size, ' ');
  return field;
}

std::string templateText(int value, std::string_view numericTemplate) {
  const auto positions =
      static_cast<std::size_t>(std::count(numericTemplate.begin(), numericTemplate.end(), '#'));
  const bool endsWithPoint = !numericTemplate.empty() && numericTemplate.back() == '.';
  std::string digits = digitsOf(value);
  // The minus uses up a '#' position: -5 fills "##", while -12 overflows it.
  if (value < 0) digits.insert(digits.begin(), '-');
  std::string text;
  // With "##.", 5 gets one blank and becomes " 5."; 123 needs three positions and becomes "%123.".
  if (digits.size() > positions) {
    text = '%';
  } else {
    text.assign(positions - digits.size(), ' ');
  }
  text += digits;
  if (endsWithPoint) text += '.';
  return text;
}

std::string removeBlanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char byte : text) {
    if (byte != ' ') kept += byte;
  }
  return kept;
}

}  // namespace kalendix
