// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// UTF-8, strictly: one character decoded from the front of a text, one code point appended.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Utf8Character {
  char32_t codePoint;
  std::size_t length;  // the bytes it took
};

// The well-formed UTF-8 character at the start of `text` (not empty): no overlong forms, no
// surrogates, nothing above U+10FFFF. None when the first bytes are not one.
std::optional<Utf8Character> DecodeUtf8(std::string_view text);

// Appends `codePoint` (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& text, char32_t codePoint);

}  // namespace platform
