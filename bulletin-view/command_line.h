// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// bulletin-view's command line: the file and the form to show it in.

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

struct ViewOptions {
  std::string file;
  OutputForm form = OutputForm::Chosen;
  bool fragment = false;  // only the <pre>, with --html
};

inline constexpr std::string_view VIEW_USAGE =
    "usage: bulletin-view FILE [--ansi | --html [--fragment] | --text]\n";

// The options in any order around the one FILE; "--" ends the options.
platform::Result<ViewOptions> ParseViewOptions(std::span<const std::string_view> args);

}  // namespace bulletin_view
