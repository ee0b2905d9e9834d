// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's own arguments: --help, --version and --preview.
#include "kalendix/command_line.h"

#include <chrono>
#include <string_view>
#include <vector>

#include "platform/stdio/information_options.h"

namespace kalendix {

namespace {

// Answers the options that ask for something other than a normal run. informationAsked passes the
// words on to the platform helper, with this text placed after USAGE_LINES. previewAsked looks at
// the first argument alone and tells apart no preview, a preview with or without a day, and a day
// it refuses. dayNamed reads that day from left to right, while takeNumber and takeDash cut what
// they have read off the front of the text.
constexpr std::string_view ABOUT =
    "Writes today's calendar bulletin as the configuration file says (KALENDIX.CFG in the\n"
    "working directory when none is named) and shows the result on the console.\n"
    "\n"
    "  --preview[=YYYY-MM-DD]  write the bulletin of that day (today without one) to standard\n"
    "                          output instead, for bulletin-view; no file is written\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Exit status: 0 the bulletin was written, 1 the configuration file was not found,\n"
    "2 a wrong --preview, n the run stopped on run-time error n. See kalendix(1).\n";

constexpr int FIRST_YEAR = 1980;  // DOS's clock counts from 1980 for 128 years
constexpr int LAST_YEAR = 2107;

// The number of `digits` digits at the start of `text`, and `text` after them.
std::optional<int> takeNumber(std::string_view& text, std::size_t digits) {
  if (text.size() < digits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  // The view moves on only once all the digits are read, so a refusal leaves it as it was. The
  // width is exact: 2024-1-05 fails because "1-" is not two digits.
  text.remove_prefix(digits);
  return value;
}

bool takeDash(std::string_view& text) {
  if (text.empty() || text.front() != '-') return false;
  text.remove_prefix(1);
  return true;
}

// YYYY-MM-DD, a day that exists, with its weekday.
std::optional<platform::DosDate> dayNamed(std::string_view text) {
  const std::optional<int> year = takeNumber(text, 4);
  if (!year || !takeDash(text)) return std::nullopt;
  const std::optional<int> month = takeNumber(text, 2);
  if (!month || !takeDash(text)) return std::nullopt;
  const std::optional<int> day = takeNumber(text, 2);
  // Text left after the day is refused too, so 2024-12-245 does not pass as the 24th.
  if (!day || !text.empty() || *year < FIRST_YEAR || *year > LAST_YEAR) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // This refuses days such as 2023-02-29, and it comes before the weekday, which is worked out
  // only for a real date.
  if (!date.ok()) return std::nullopt;
  // c_encoding counts from Sunday as 0, so 2024-12-24, a Tuesday, gives 2.
  const auto weekday = std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding();
  return platform::DosDate{*year, *month, *day, static_cast<int>(weekday)};
}

}  // namespace

std::optional<std::string> informationAsked(std::span<char* const> arguments) {
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  return platform::InformationAsked("kalendix", std::string(USAGE_LINES) + std::string(ABOUT),
                                    words);
}

platform::Result<std::optional<PreviewAsked>> previewAsked(std::span<char* const> arguments) {
  // front() on an empty span is undefined, so no arguments means no preview here.
  if (arguments.empty()) return std::optional<PreviewAsked>{};
  const std::string_view first = arguments.front();
  if (first == PREVIEW_OPTION) return std::optional<PreviewAsked>{PreviewAsked{}};
  // The equal case has already returned, so a match is longer than the option and the index is in
  // range. A longer word without the equals sign counts as no preview, not as an error.
  if (!first.starts_with(PREVIEW_OPTION) || first[PREVIEW_OPTION.size()] != '=')
    return std::optional<PreviewAsked>{};
  const std::string_view day = first.substr(PREVIEW_OPTION.size() + 1);
  // An empty day, as in --preview=, is refused by dayNamed and ends in the failure below.
  if (const std::optional<platform::DosDate> date = dayNamed(day))
    return std::optional<PreviewAsked>{PreviewAsked{date}};
  return platform::Failure{
      "--preview wants a day as YYYY-MM-DD, from 1980-01-01 to 2107-12-31, "
      "not " +
      std::string(day)};
}

}  // namespace kalendix
