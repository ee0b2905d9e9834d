// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// kalendix's own arguments: --help and --version, and --preview with its day.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/result.h"

namespace kalendix {

inline constexpr std::string_view USAGE_LINES =
    "Usage: kalendix [CONFIGURATION-FILE]\n"
    "       kalendix --preview[=YYYY-MM-DD] [CONFIGURATION-FILE]\n";

// The text that `kalendix --help` or `kalendix --version` prints, when that is the only
// argument (`arguments` are those after the program's name); none otherwise, and the
// arguments then name the configuration file.
std::optional<std::string> informationAsked(std::span<char* const> arguments);

// A preview: the bulletin of a day written to standard output instead of its file.
struct PreviewAsked {
  std::optional<platform::DosDate> day;  // none: today
};

inline constexpr std::string_view PREVIEW_OPTION = "--preview";

// The preview that the first argument asks for (--preview, or --preview=YYYY-MM-DD for a day
// from 1980-01-01 to 2107-12-31, the days DOS's clock can tell); none when it asks for none, and
// why not when it names no such day.
platform::Result<std::optional<PreviewAsked>> previewAsked(std::span<char* const> arguments);

}  // namespace kalendix
