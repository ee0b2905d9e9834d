// promoscreen-message: shows or replaces the message that promoscreen scrolls.
//
//   promoscreen-message show [--bytes] [EXECUTABLE]
//   promoscreen-message set [--bytes] FILE [EXECUTABLE]
//
// Messages are UTF-8 text; with --bytes, the glyph bytes as stored.
// EXECUTABLE defaults to the promoscreen installed beside this tool.

#include <string>
#include <string_view>
#include <vector>

#include "platform/new_file/i_replace_file.h"
#include "platform/process/i_process_setup.h"
#include "platform/process/version_text.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/message_encoding.h"
#include "promoscreen/tools/stored_message.h"
#include "promoscreen/tools/tool_files.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr std::string_view USAGE =
    "usage: promoscreen-message show [--bytes] [EXECUTABLE]\n"
    "       promoscreen-message set [--bytes] FILE [EXECUTABLE]\n";
constexpr std::string_view ABOUT =
    "Shows or replaces the message that promoscreen scrolls. EXECUTABLE defaults to the\n"
    "promoscreen beside this tool; FILE holds one line of at most 5000 characters, UTF-8\n"
    "text, or with --bytes the glyph bytes themselves (show --bytes prints them as stored).\n";

int Fail(const std::string& why) {
  platform::WriteStandardError("promoscreen-message: " + why + "\n");
  return EXIT_FAILED;
}

int Usage() {
  platform::WriteStandardError(USAGE);
  return EXIT_USAGE;
}

int Print(std::string_view text) { return platform::PrintAndEnd("promoscreen-message", text); }

// The promoscreen named, else the one beside this tool.
platform::Result<std::string> ExecutableNamed(const std::vector<std::string>& args,
                                              std::size_t at) {
  if (args.size() > at) return args[at];
  return promoscreen::PromoscreenBesideThisTool();
}

using promoscreen::MessageEncoding;

int Show(const std::string& executablePath, MessageEncoding encoding) {
  const auto executable = promoscreen::ReadIntactPromoscreen(executablePath);
  if (!executable) return Fail(executable.Why());
  const std::string_view stored = promoscreen::StoredMessage(*executable);
  return Print((encoding == MessageEncoding::Utf8 ? promoscreen::Utf8FromGlyphBytes(stored)
                                                  : std::string(stored)) +
               "\n");
}

int Set(const std::string& messagePath, const std::string& executablePath,
        MessageEncoding encoding) {
  const auto message = promoscreen::ReadMessageFile(messagePath, encoding);
  if (!message) return Fail(message.Why());
  const platform::Status replaced = platform::ReplaceFileContents(
      executablePath, promoscreen::EXECUTABLE_LIMIT,
      [&](std::span<const std::uint8_t> executable) -> platform::Result<std::vector<std::uint8_t>> {
        if (const auto intact = promoscreen::CheckIntactPromoscreen(executablePath, executable);
            !intact)
          return platform::Failure{intact.Why()};
        auto changed = promoscreen::WithMessage(executable, *message);
        if (!changed || !promoscreen::ImageIsIntact(*changed))
          return platform::Failure{executablePath + ": the changed program would fail its check"};
        return changed;
      });
  return replaced ? 0 : Fail(replaced.Why());
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);

  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help")
    return Print(std::string(USAGE) + std::string(ABOUT));
  if (args.size() == 1 && args[0] == "--version")
    return Print(platform::VersionText("promoscreen-message"));
  const bool bytes = args.size() >= 2 && args[1] == "--bytes";
  if (bytes) args.erase(args.begin() + 1);
  const auto encoding = bytes ? MessageEncoding::Bytes : MessageEncoding::Utf8;
  const bool show = !args.empty() && args[0] == "show" && args.size() <= 2;
  const bool set = !args.empty() && args[0] == "set" && (args.size() == 2 || args.size() == 3);
  if (!show && !set) return Usage();
  const auto executable = ExecutableNamed(args, show ? 1 : 2);
  if (!executable) return Fail(executable.Why());
  return show ? Show(*executable, encoding) : Set(args[1], *executable, encoding);
}
