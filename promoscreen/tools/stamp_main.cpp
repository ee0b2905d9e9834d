// SPDX-License-Identifier: GPL-2.0-or-later
// Build step: makes a freshly linked promoscreen the finished program by writing the shipped
// message into its block and stamping the loaded image's checksum into it.
//
//   promoscreen-stamp EXECUTABLE MESSAGE_FILE

#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file/i_replace_file.h"
#include "platform/process/i_process_setup.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/tool_files.h"

namespace {

constexpr const char* PROGRAM = "promoscreen-stamp";
constexpr std::string_view USAGE = "usage: promoscreen-stamp EXECUTABLE MESSAGE_FILE\n";
constexpr std::string_view ABOUT =
    "Makes a freshly linked promoscreen EXECUTABLE the finished program: appends the message\n"
    "of MESSAGE_FILE and stamps the program's checksum into it.\n";

// The program is stamped into a new file that takes its name only when whole, so a failure
// leaves EXECUTABLE exactly as it was: still unstamped, it fails its own check when run, and the
// build, whose step failed, makes it again.
int Fail(const std::string& why) {
  platform::WriteErrorLine("promoscreen-stamp", why);
  return 1;
}

// The linked program with the message in its block and its checksum stamped in.
platform::Result<std::vector<std::uint8_t>> Finished(const std::string& executable,
                                                     std::span<const std::uint8_t> linked,
                                                     const std::string& message) {
  auto finished = promoscreen::WithMessage(linked, message);
  if (!finished) return platform::Failure{executable + ": " + finished.Why()};
  if (!promoscreen::StampProgram(*finished))
    return platform::Failure{executable + ": the image holds no single integrity stamp"};
  if (!promoscreen::ImageIsIntact(*finished))
    return platform::Failure{executable + ": the stamped program fails its own check"};
  return finished;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::EndAtOnce);

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const auto answered =
          platform::AnswerInformationAsked(PROGRAM, std::string(USAGE) + std::string(ABOUT), args))
    return *answered;
  if (args.size() != 2) return platform::UsageFailure(PROGRAM, USAGE);
  const std::string executable = argv[1], messageFile = argv[2];
  const auto message = promoscreen::ReadMessageFile(messageFile);
  if (!message) return Fail(message.Why());
  const platform::Status stamped = platform::ReplaceFileContents(
      executable, promoscreen::EXECUTABLE_LIMIT,
      [&](std::span<const std::uint8_t> linked) { return Finished(executable, linked, *message); });
  if (!stamped) return Fail(stamped.Why());
  return 0;
}
