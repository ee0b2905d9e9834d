// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// bulletin-view's command line: the file and the form to show it in.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bulletin_view {

enum class OutputForm {
  Chosen,  // none named: SGR colours on a terminal, plain text elsewhere
  Ansi,
  Html,
  Text,
};

// The FILE that stands for standard input, as it does when no FILE is named.
inline constexpr std::string_view STANDARD_INPUT = "-";

struct ViewOptions {
  std::string file = std::string(STANDARD_INPUT);
  bool fileNamed = false;  // a FILE (perhaps -) stands on the command line
  OutputForm form = OutputForm::Chosen;
  bool fragment = false;             // only the <pre>, with --html
  std::optional<std::string> title;  // the page's title, with --html
};

inline constexpr std::string_view VIEW_USAGE =
    "usage: bulletin-view [FILE] [--ansi | --html [--fragment | --title TEXT] | --text]\n";

// The options in any order around the one FILE (standard input when there is none, or it is -);
// "--" ends the options.
platform::Result<ViewOptions> ParseViewOptions(std::span<const std::string_view> args);

// The web page's title: --title's text, else FILE's own name without the folders above it,
// which a public page has no business showing; "Bulletin" for standard input.
std::string PageTitle(const ViewOptions& options);

}  // namespace bulletin_view
