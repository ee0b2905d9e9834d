// Build step: makes a freshly linked promoscreen the finished program by appending the shipped
// message block and stamping the image's checksum into it.
//
//   promoscreen-stamp EXECUTABLE MESSAGE_FILE

#include <string>
#include <vector>

#include "intro/integrity.h"
#include "intro/text_block.h"
#include "tools/tool_files.h"
#include "platform/files/i_intro_files.h"

namespace {

// A half-made program must not look up to date to the build, so it is removed.
int Fail(const std::string& executable, const std::string& why) {
  platform::WriteStandardError("promoscreen-stamp: " + why + "\n");
  platform::RemoveFile(executable);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    platform::WriteStandardError("usage: promoscreen-stamp EXECUTABLE MESSAGE_FILE\n");
    return 2;
  }
  const std::string executable = argv[1], messageFile = argv[2];
  std::string error;
  const auto message = promoscreen::ReadMessageFile(messageFile, error);
  if (!message) return Fail(executable, error);

  const auto linked = platform::ReadFileBytes(executable, error);
  if (!linked) return Fail(executable, error);
  std::vector<std::uint8_t> finished = promoscreen::WithMessage(*linked, *message);
  if (finished.empty()) return Fail(executable, executable + ": not an ELF executable");
  const auto imageSize = static_cast<std::size_t>(*promoscreen::ElfImageSize(finished));
  if (!promoscreen::StampImage(std::span(finished).first(imageSize)))
    return Fail(executable, executable + ": the image holds no single integrity stamp");
  if (!promoscreen::ImageIsIntact(finished))
    return Fail(executable, executable + ": the stamped program fails its own check");
  if (!platform::ReplaceFileContents(executable, finished, error)) return Fail(executable, error);
  return 0;
}
