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

#include "intro/text_block.h"
#include "intro/tool_files.h"
#include "tools/message_encoding.h"
#include "tools/stored_message.h"
#include "platform/i_intro_system.h"

namespace {

// Exit code 1 means that the work itself failed, 2 that the command line was not understood.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Goes to standard error, so that standard output carries nothing but the message that Show
// prints.
int Usage() {
  platform::WriteStandardError(
      "usage: promoscreen-message show [--bytes] [EXECUTABLE]\n"
      "       promoscreen-message set [--bytes] FILE [EXECUTABLE]\n");
  return EXIT_USAGE;
}

int Fail(const std::string& why) {
  platform::WriteStandardError("promoscreen-message: " + why + "\n");
  return EXIT_FAILED;
}

std::string DefaultExecutable() { return platform::OwnExecutableDirectory() + "/promoscreen"; }

using promoscreen::MessageEncoding;

// The line end is added only on output. ReadMessageFile drops one trailing line end, so what `show
// --bytes` prints can be given back to `set --bytes` unchanged.
int Show(const std::string& executablePath, MessageEncoding encoding) {
  std::string error;
  const auto executable = promoscreen::ReadIntactPromoscreen(executablePath, error);
  if (!executable) return Fail(error);
  const std::string_view stored = promoscreen::StoredMessage(*executable);
  platform::WriteStandardOutput((encoding == MessageEncoding::Utf8
                                     ? promoscreen::Utf8FromGlyphBytes(stored)
                                     : std::string(stored)) +
                                "\n");
  return 0;
}

// The message is read and checked before the executable is opened, and the changed program is
// built in memory. The file on disk is replaced in the last step, so an earlier failure leaves it
// as it was.
int Set(const std::string& messagePath, const std::string& executablePath,
        MessageEncoding encoding) {
  std::string error;
  const auto message = promoscreen::ReadMessageFile(messagePath, error, encoding);
  if (!message) return Fail(error);

  const auto executable = promoscreen::ReadIntactPromoscreen(executablePath, error);
  if (!executable) return Fail(error);
  const auto changed = promoscreen::WithMessage(*executable, *message);
  // The same check that ReadIntactPromoscreen makes, so the tool does not write a program that it
  // would refuse to read next time.
  if (!promoscreen::ImageIsIntact(changed))
    return Fail(executablePath + ": the changed program would fail its check");
  if (!platform::ReplaceFileContents(executablePath, changed, error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // `--bytes` counts only directly after the command. Erasing it puts the other arguments at the
  // same places as without it: `set --bytes a.txt prog` becomes `set a.txt prog`, with the
  // executable in args[2]. `show prog --bytes` keeps three arguments and ends in Usage.
  const bool bytes = args.size() >= 2 && args[1] == "--bytes";
  if (bytes) args.erase(args.begin() + 1);
  const auto encoding = bytes ? MessageEncoding::Bytes : MessageEncoding::Utf8;
  if (!args.empty() && args[0] == "show" && args.size() <= 2)
    return Show(args.size() == 2 ? args[1] : DefaultExecutable(), encoding);
  if (!args.empty() && args[0] == "set" && (args.size() == 2 || args.size() == 3))
    return Set(args[1], args.size() == 3 ? args[2] : DefaultExecutable(), encoding);
  return Usage();
}
