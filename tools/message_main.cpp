// promoscreen-message: shows or replaces the message that promoscreen scrolls.
//
//   promoscreen-message show [EXECUTABLE]
//   promoscreen-message set FILE [EXECUTABLE]
//
// EXECUTABLE defaults to the promoscreen installed beside this tool.

#include <string>
#include <string_view>
#include <vector>

#include "intro/text_block.h"
#include "tools/tool_files.h"
#include "platform/files/i_intro_files.h"

namespace {

// Scripts can tell the two failures apart: 1 means the command was understood but could not be
// carried out, 2 that the command line itself was wrong.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

int Usage() {
  platform::WriteStandardError(
      "usage: promoscreen-message show [EXECUTABLE]\n"
      "       promoscreen-message set FILE [EXECUTABLE]\n");
  return EXIT_USAGE;
}

int Fail(const std::string& why) {
  platform::WriteStandardError("promoscreen-message: " + why + "\n");
  return EXIT_FAILED;
}

std::string DefaultExecutable() { return platform::OwnExecutableDirectory() + "/promoscreen"; }

// The message starts two bytes past the end of the ELF image and runs to the end of the file: a
// 1000-byte image in a 1192-byte file gives 190 characters from offset 1002. The bytes must
// already have passed ReadIntactPromoscreen, because the image size is used without a test. The
// view points into the vector, which has to outlive it.
std::string_view BlockMessage(const std::vector<std::uint8_t>& executable) {
  const auto imageSize = static_cast<std::size_t>(*promoscreen::ElfImageSize(executable));
  const auto* characters = reinterpret_cast<const char*>(executable.data() + imageSize + 2);
  return {characters, executable.size() - imageSize - 2};
}

int Show(const std::string& executablePath) {
  std::string error;
  const auto executable = promoscreen::ReadIntactPromoscreen(executablePath, error);
  if (!executable) return Fail(error);
  // The newline is added for the terminal and is not part of the stored message.
  platform::WriteStandardOutput(std::string(BlockMessage(*executable)) + "\n");
  return 0;
}

int Set(const std::string& messagePath, const std::string& executablePath) {
  std::string error;
  // The message is read before the executable, so an unusable message file ends the command with
  // the program untouched.
  const auto message = promoscreen::ReadMessageFile(messagePath, error);
  if (!message) return Fail(error);

  const auto executable = promoscreen::ReadIntactPromoscreen(executablePath, error);
  if (!executable) return Fail(error);
  // WithMessage builds a separate copy. The file is replaced only after that copy passes
  // ImageIsIntact, so a failed check leaves the old program in place.
  const auto changed = promoscreen::WithMessage(*executable, *message);
  if (!promoscreen::ImageIsIntact(changed))
    return Fail(executablePath + ": the changed program would fail its check");
  if (!platform::ReplaceFileContents(executablePath, changed, error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The argument counts are exact, so a surplus argument falls through to Usage instead of being
  // ignored.
  if (!args.empty() && args[0] == "show" && args.size() <= 2)
    return Show(args.size() == 2 ? args[1] : DefaultExecutable());
  if (!args.empty() && args[0] == "set" && (args.size() == 2 || args.size() == 3))
    return Set(args[1], args.size() == 3 ? args[2] : DefaultExecutable());
  return Usage();
}
