// SPDX-License-Identifier: GPL-2.0-or-later
// The one line that names a failed run in English.
#include "kalendix/failure_notice.h"

#include "platform/cp437/shown_text.h"
#include "platform/dos/dos.h"
#include "platform/run_time_error/error_names.h"

namespace kalendix {

namespace {

constexpr std::string_view PROGRAM = "kalendix: ";
constexpr std::string_view LINE_FEED_HINT =
    "; the configuration's lines end with LF alone, but each value must end with CR LF";
constexpr std::string_view EMPTY_DIRECTORY_HINT =
    "; the bulletin directory, the configuration's third value, is empty";

// A configuration written with Unix line ends: LF bytes, and not one CR.
bool hasUnixLineEnds(const LineEndsSeen& lineEnds) {
  return lineEnds.lineFeed && !lineEnds.carriageReturn;
}

// Error 5 names no file: the directory to write in was never given.
bool lacksBulletinDirectory(const KalendixState& state) {
  return state.errorNumber == platform::run_time_error_number::ILLEGAL_FUNCTION_CALL &&
         state.bulletinDir.empty();
}

}  // namespace

std::string failureNotice(const KalendixState& state) {
  if (state.exitCode == 0) return {};
  std::string notice(PROGRAM);
  if (state.errorNumber == 0) {
    return notice +
           "configuration file not found: " + platform::Cp437GlyphsEscaped(state.configFileName);
  }
  notice += "error " + std::to_string(state.errorNumber) + " (";
  notice += platform::DosErrorName(state.errorNumber);
  if (!state.errorSystemText.empty()) notice += ": " + state.errorSystemText;
  notice += ")";
  if (!state.errorSubject.empty())
    notice += ": " + platform::Cp437GlyphsEscaped(state.errorSubject);
  if (!state.errorCause.empty()) {
    notice += state.errorSubject.empty() ? ": " : " ";
    notice += platform::Cp437GlyphsEscaped(state.errorCause);
  }
  if (lacksBulletinDirectory(state)) notice += EMPTY_DIRECTORY_HINT;
  if (hasUnixLineEnds(state.configurationLineEnds)) notice += LINE_FEED_HINT;
  return notice;
}

}  // namespace kalendix
