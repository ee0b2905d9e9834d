// SPDX-License-Identifier: GPL-2.0-or-later
// bulletin-view's command line read into its options.
#include "bulletin-view/command_line.h"

#include <cstddef>

namespace bulletin_view {

namespace {

// Turns the argument list into a ViewOptions in one pass, then checks that the options fit
// together, so their order on the command line does not matter. ParseViewOptions takes "--",
// --title and the FILE itself and hands other dash arguments to TakeOption, which looks the forms
// up in a table. The first thing wrong ends the parse with its message. PageTitle works later, on
// the finished options.
struct FormOption {
  std::string_view name;
  OutputForm form;
};

constexpr FormOption FORM_OPTIONS[] = {
    {"--ansi", OutputForm::Ansi}, {"--html", OutputForm::Html}, {"--text", OutputForm::Text}};

platform::Status TakeOption(std::string_view arg, ViewOptions& options) {
  if (arg == "--fragment") {
    options.fragment = true;
    return platform::Done{};
  }
  for (const FormOption& option : FORM_OPTIONS) {
    if (arg != option.name) continue;
    // Chosen doubles as "no form named yet", so --html twice passes, while --ansi and then --html
    // is refused.
    if (options.form != OutputForm::Chosen && options.form != option.form)
      return platform::Failure{"choose one of --ansi, --html and --text"};
    options.form = option.form;
    return platform::Done{};
  }
  return platform::Failure{"unknown option " + std::string(arg)};
}

}  // namespace

platform::Result<ViewOptions> ParseViewOptions(std::span<const std::string_view> args) {
  ViewOptions options;
  bool haveFile = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--title") {
      // The next argument is the title whatever it looks like: "--title --text" gives the title
      // "--text". At the end of the list the size check comes before args[i] is read.
      if (++i == args.size()) return platform::Failure{"--title wants the TEXT of the title"};
      options.title = std::string(args[i]);
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (const auto taken = TakeOption(arg, options); !taken)
        return platform::Failure{taken.Why()};
    } else if (haveFile) {
      return platform::Failure{"one FILE only"};
    } else {
      options.file = std::string(arg);
      haveFile = true;
    }
  }
  // The default is "-", so only an argument of "" leaves the name empty.
  if (options.file.empty()) return platform::Failure{"an empty FILE name"};
  options.fileNamed = haveFile;
  // Waits until the loop is over because --fragment may stand before --html.
  if (options.fragment && options.form != OutputForm::Html)
    return platform::Failure{"--fragment goes with --html"};
  if (options.title && (options.form != OutputForm::Html || options.fragment))
    return platform::Failure{"--title goes with --html, without --fragment"};
  return options;
}

std::string PageTitle(const ViewOptions& options) {
  // Tests presence, not length: an empty --title still wins over the file name.
  if (options.title) return *options.title;
  if (options.file == STANDARD_INPUT) return "Bulletin";
  const std::string_view file = options.file;
  const std::size_t lastSlash = file.find_last_of('/');
  // In "bull/" the last slash is at 4 and the size is 5; the name is returned whole, since nothing
  // follows the slash.
  if (lastSlash == std::string_view::npos || lastSlash + 1 == file.size()) return options.file;
  return std::string(file.substr(lastSlash + 1));
}

}  // namespace bulletin_view
