// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-message: shows or replaces the message that promoscreen scrolls.
//
//   promoscreen-message show [--bytes] [EXECUTABLE]
//   promoscreen-message set [--bytes] [--quiet] FILE [EXECUTABLE] [--to PATH]
//
// Messages are UTF-8 text; with --bytes, the glyph bytes as stored. show ends with a line end,
// which set drops again.
// EXECUTABLE defaults to the promoscreen that PATH finds first, else the one beside this tool. A
// program that a package owns is left alone: --to writes the changed program to PATH instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file/i_new_file.h"
#include "platform/atomic_file/i_replace_file.h"
#include "platform/dpkg/i_package_files.h"
#include "platform/process/i_process_setup.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/message_encoding.h"
#include "promoscreen/tools/message_options.h"
#include "promoscreen/tools/stored_message.h"
#include "promoscreen/tools/tool_files.h"

namespace {

constexpr const char* PROGRAM = "promoscreen-message";
constexpr int EXIT_FAILED = 1;

constexpr std::string_view ABOUT =
    "Shows or replaces the message that promoscreen scrolls. EXECUTABLE defaults to the\n"
    "promoscreen that PATH finds first, else the one beside this tool; FILE holds one line of\n"
    "at most 5000 characters, UTF-8 text, or with --bytes the glyph bytes themselves (show\n"
    "--bytes prints them as stored and then one line end, which set drops again).\n"
    "With --to, set leaves EXECUTABLE as it is and writes the changed program to PATH; a\n"
    "promoscreen that a package installed is changed only that way.\n"
    "set says in one line on standard output which program now holds the message; --quiet\n"
    "leaves the line out.\n";

int Fail(const std::string& why) {
  platform::WriteErrorLine(PROGRAM, why);
  return EXIT_FAILED;
}

int Print(std::string_view text) { return platform::PrintAndEnd(PROGRAM, text); }

using promoscreen::ChosenPromoscreen;

// The promoscreen named, else the one a shell runs (which one, when not the one beside this tool).
platform::Result<ChosenPromoscreen> ExecutableNamed(const std::optional<std::string>& named) {
  if (named) return ChosenPromoscreen{*named, "", std::nullopt};
  auto chosen = promoscreen::DefaultPromoscreen();
  if (!chosen) return platform::Failure{chosen.Why()};
  if (!chosen->note.empty()) platform::WriteErrorLine(PROGRAM, chosen->note);
  return chosen;
}

using promoscreen::MessageEncoding;

int Show(ChosenPromoscreen& chosen, MessageEncoding encoding) {
  const auto executable = promoscreen::ReadIntactPromoscreen(chosen.path, &chosen.opened);
  if (!executable) return Fail(executable.Why());
  const std::string_view stored = promoscreen::StoredMessage(*executable);
  return Print((encoding == MessageEncoding::Utf8 ? promoscreen::Utf8FromGlyphBytes(stored)
                                                  : std::string(stored)) +
               "\n");
}

// The intact program with the message of `messagePath`.
platform::Result<std::vector<std::uint8_t>> Changed(const std::string& executablePath,
                                                    std::span<const std::uint8_t> executable,
                                                    const std::string& message) {
  // Checked first, so that an altered program is refused rather than edited. The edit keeps the
  // old stamp, and the second check makes sure that it still matches.
  if (const auto intact = promoscreen::CheckIntactPromoscreen(executablePath, executable); !intact)
    return platform::Failure{intact.Why()};
  auto changed = promoscreen::WithMessage(executable, message);
  if (!changed || !promoscreen::ImageIsIntact(*changed))
    return platform::Failure{executablePath + ": the changed program would fail its check"};
  return changed;
}

// The package that owns `path`, in words, if one does.
std::optional<std::string> OwningPackage(const std::string& path) {
  const auto owner = platform::PackageOwning(path);
  if (!owner) return std::nullopt;
  return path + " belongs to the package " + *owner;
}

// Ends a set that wrote `written`: exit code 0, after the line that says so unless `quiet`. A line
// that standard output cannot take loses only the line.
int Written(bool quiet, const std::string& written, const std::string& messagePath,
            const std::string& message) {
  if (quiet) return 0;
  const platform::Status told =
      platform::WriteStandardOutput(written + " now scrolls the " + std::to_string(message.size()) +
                                    " characters of " + messagePath + "\n");
  if (!told)
    platform::WriteStandardError(std::string(PROGRAM) + ": " + told.Why() + "; " + written +
                                 " was written, this report is lost\n");
  return 0;
}

int SetInPlace(const std::string& messagePath, const std::string& message,
               ChosenPromoscreen& chosen, bool quiet) {
  const std::string& executablePath = chosen.path;
  if (const auto owned = OwningPackage(executablePath))
    return Fail(*owned + ", which would put its own message back; write a changed copy instead: " +
                "promoscreen-message set " + messagePath + " " + executablePath +
                " --to /usr/local/bin/promoscreen");
  const auto change = [&](std::span<const std::uint8_t> executable) {
    return Changed(executablePath, executable, message);
  };
  const platform::Status replaced =
      chosen.opened
          ? platform::ReplaceFileContents(std::move(*chosen.opened), executablePath,
                                          promoscreen::EXECUTABLE_LIMIT, change)
          : platform::ReplaceFileContents(executablePath, promoscreen::EXECUTABLE_LIMIT, change);
  return replaced ? Written(quiet, executablePath, messagePath, message) : Fail(replaced.Why());
}

// A new program at `toPath`, executable by everyone, with `message`; the source stays as it is.
int SetTo(const std::string& messagePath, const std::string& message, ChosenPromoscreen& chosen,
          const std::string& toPath, bool quiet) {
  const std::string& executablePath = chosen.path;
  if (const auto owned = OwningPackage(toPath))
    return Fail(*owned + "; write the changed copy to a place of your own, such as " +
                "/usr/local/bin/promoscreen");
  const auto executable = promoscreen::ReadIntactPromoscreen(executablePath, &chosen.opened);
  if (!executable) return Fail(executable.Why());
  const auto changed = Changed(executablePath, *executable, message);
  if (!changed) return Fail(changed.Why());
  auto file = promoscreen::CreateToolFile(toPath, {0777, platform::NewFileKind::Unnamed, {}});
  if (!file) return Fail(file.Why());
  if (const auto written = file->Write(*changed); !written) return Fail(written.Why());
  const platform::Status committed = file->Commit();
  return committed ? Written(quiet, toPath, messagePath, message) : Fail(committed.Why());
}

int Set(const promoscreen::MessageOptions& options, ChosenPromoscreen& chosen) {
  const std::string& messagePath = options.messageFile;
  const auto message = promoscreen::ReadMessageFile(messagePath, options.encoding);
  if (!message) return Fail(message.Why());
  return options.toPath ? SetTo(messagePath, *message, chosen, *options.toPath, options.quiet)
                        : SetInPlace(messagePath, *message, chosen, options.quiet);
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const auto answered = platform::AnswerInformationAsked(
          PROGRAM, std::string(promoscreen::MESSAGE_USAGE) + std::string(ABOUT), args))
    return *answered;
  const auto options = promoscreen::ParseMessageOptions(args);
  if (!options) return platform::UsageFailure(PROGRAM, promoscreen::MESSAGE_USAGE);
  auto executable = ExecutableNamed(options->executable);
  if (!executable) return Fail(executable.Why());
  if (options->action == promoscreen::MessageOptions::Action::Show)
    return Show(*executable, options->encoding);
  return Set(*options, *executable);
}
