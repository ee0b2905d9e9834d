// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The intro's web page: the page that the web build makes (the module inlined, a place for the
// message) with a message put in, written as DIR/index.html, one self-contained file.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace promoscreen {

// Where the page's message goes: its glyph bytes in base64.
constexpr std::string_view WEB_PAGE_MESSAGE_PLACE = "@PROMOSCREEN_MESSAGE_BASE64@";

// `bytes` in base64 (RFC 4648, padded).
std::string Base64(std::string_view bytes);

// The page `page` with `message` (glyph bytes) in its one place; why not when it has none or
// more than one.
platform::Result<std::string> PageWithMessage(std::string_view page, std::string_view message);

// Writes `directory`/index.html (making the directory when missing) for `message`, from the
// page installed with the renderer; why not, saying what is missing.
platform::Status WriteWebPage(const std::string& directory, std::string_view message);

}  // namespace promoscreen
