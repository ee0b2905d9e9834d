// SPDX-License-Identifier: GPL-2.0-or-later
// The one line that names a failed run in English.
#include "kalendix/failure_notice.h"

#include <cctype>

#include "platform/cp437/shown_text.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"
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

// `text` as one word for a POSIX shell: as it is when it holds only safe characters, else in
// single quotes.
std::string shellWord(std::string_view text) {
  const bool safe = !text.empty() && text.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_./:@%+=,-") == std::string_view::npos;
  if (safe) return std::string(text);
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The instance of the board's service for the board's folder `folder` (a host path), escaped as
// `systemd-escape --path` escapes it: /srv/bbs is srv-bbs.
std::string serviceInstance(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  while (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
  if (folder.empty()) return "-";
  std::string escaped;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    const auto c = static_cast<unsigned char>(folder[i]);
    const bool plain = std::isalnum(c) != 0 || c == '_' || c == ':' || (c == '.' && i > 0);
    if (c == '/') {
      escaped += '-';
    } else if (plain && c < 0x80) {
      escaped += static_cast<char>(c);
    } else {
      static constexpr char HEX[] = "0123456789abcdef";
      escaped += std::string("\\x") + HEX[c >> 4] + HEX[c & 15];
    }
  }
  return escaped;
}

// What to do when root refused a file of the board's user: run as that user, or start the
// service, which does (when the configuration is the kalendix.cfg that the service runs on); a
// preview, as that user.
std::string runAsHint(const KalendixState& state) {
  const std::string& config =
      state.configHostName.empty() ? state.configFileSpelling : state.configHostName;
  const std::string preview =
      state.previewOption.empty() ? "" : shellWord(state.previewOption) + " ";
  std::string hint = "; run kalendix as the board's user: runuser -u " +
                     shellWord(state.errorRunAs) + " -- kalendix " + preview + shellWord(config);
  if (!preview.empty()) return hint + " | bulletin-view";
  const std::size_t slash = state.configHostName.rfind('/');
  if (slash != std::string::npos &&
      platform::EqualsIgnoringCase(state.configHostName.substr(slash + 1), "kalendix.cfg")) {
    const std::string unit =
        "kalendix@" + serviceInstance(state.configHostName.substr(0, slash)) + ".service";
    hint += ", or start the board's service: systemctl start " + shellWord(unit);
  }
  return hint;
}

// What failed: the name on disk where it is there, else (and where what was wrong names it on
// disk already: "... is reached through /srv/bbs/bull, a symbolic link ...") the DOS name.
std::string subjectShown(const KalendixState& state) {
  const bool named = state.errorHostName.empty() ||
                     state.errorCause.find(state.errorHostName) != std::string::npos;
  return named ? platform::Cp437GlyphsEscaped(state.errorSubject)
               : platform::EscapedText(state.errorHostName);
}

}  // namespace

std::string failureNotice(const KalendixState& state) {
  if (state.exitCode == 0) return {};
  std::string notice(PROGRAM);
  if (state.errorNumber == 0) {
    const std::string& typed =
        state.configFileSpelling.empty() ? state.configFileName : state.configFileSpelling;
    return notice + "configuration file not found: " + platform::Cp437GlyphsEscaped(typed);
  }
  notice += "error " + std::to_string(state.errorNumber) + " (";
  notice += platform::DosErrorName(state.errorNumber);
  if (!state.errorSystemText.empty()) notice += ": " + state.errorSystemText;
  notice += ")";
  if (!state.errorSubject.empty()) notice += ": " + subjectShown(state);
  if (!state.errorCause.empty()) {
    notice += state.errorSubject.empty() ? ": " : " ";
    notice += platform::Cp437GlyphsEscaped(state.errorCause);
  }
  if (!state.errorRunAs.empty()) notice += platform::EscapedText(runAsHint(state));
  if (lacksBulletinDirectory(state)) notice += EMPTY_DIRECTORY_HINT;
  if (hasUnixLineEnds(state.configurationLineEnds)) notice += LINE_FEED_HINT;
  return notice;
}

std::string runNotes(const platform::Dos& dos) {
  std::string lines;
  for (const std::string& note : dos.RunNotes())
    lines += std::string(PROGRAM) + platform::Cp437GlyphsEscaped(note) + "\n";
  return lines;
}

}  // namespace kalendix
