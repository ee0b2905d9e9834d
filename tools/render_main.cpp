// promoscreen-render: runs the intro against an off-screen display and writes chosen frames as
// PNG pictures, so a message can be previewed without a display.
//
//   promoscreen-render --frames A-B --out DIR [--message FILE] [--exe PATH]
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/render_options.h"
#include "intro/run_sequence.h"
#include "intro/text_block.h"
#include "tools/tool_files.h"
#include "platform/console/headless_intro_console.h"
#include "platform/files/i_new_file.h"
#include "platform/display/headless_display.h"
#include "platform/files/i_intro_files.h"
#include "platform/display/i_png_frames.h"
#include "platform/io/i_write_signals.h"
#include "platform/files/memory_intro_files.h"

namespace {

constexpr int PNG_COMPRESSION = 1;

int Fail(const std::string& message) {
  std::cerr << "promoscreen-render: " << message << "\n";
  return 1;
}

// The number is padded to five digits, so frame 42 becomes DIR/frame-00042.png and the names sort
// in frame order up to LAST_RENDER_FRAME.
std::string FramePath(const std::string& dir, unsigned frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%05u.png", frame);
  return dir + name;
}

// The executable to run: the chosen one, with the chosen message put into its block.
platform::Result<std::vector<std::uint8_t>> Executable(const promoscreen::RenderOptions& options) {
  auto bytes = promoscreen::ReadIntactPromoscreen(options.exe);
  // This one return serves two cases: a failed read passes its reason on, and without a message
  // file the program keeps its own message.
  if (!bytes || options.messageFile.empty()) return bytes;
  const auto message = promoscreen::ReadMessageFile(options.messageFile);
  if (!message) return platform::Failure{message.Why()};
  return promoscreen::WithMessage(*bytes, *message);
}

}  // namespace

int main(int argc, char** argv) {
  // Both calls come before anything is created on disk, so they are in force for the whole run.
  platform::ReportFileSizeLimitAsError();
  platform::RemoveNewFilesOnSignals();

  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  auto options = promoscreen::ParseRenderOptions(args, error);
  if (!options) {
    std::cerr << "promoscreen-render: " << error << "\n" << promoscreen::RENDER_USAGE;
    return 2;
  }
  // The parser leaves exe empty when --exe is absent. It is filled in here because both Executable
  // and MemoryIntroFiles below need the real path.
  if (options->exe.empty()) options->exe = promoscreen::PromoscreenBesideThisTool();
  auto executable = Executable(*options);
  if (!executable) return Fail(executable.Why());
  // The directory is made only once the executable and message are accepted, so bad input leaves
  // no empty directory behind.
  if (const auto made = platform::MakeDirectories(options->outDir); !made) return Fail(made.Why());

  platform::PngFrameWriter writer(PNG_COMPRESSION);
  // The callback has to reach the display it is being passed to, which does not exist yet. It
  // captures this pointer by reference, and the pointer is set before RunIntro delivers the first
  // frame.
  platform::HeadlessDisplay* displayPtr = nullptr;
  platform::HeadlessDisplay display({true, options->lastFrame, [&](unsigned frame,
                                                                  const platform::VgaCard& card) {
    // The intro runs from its start whatever the range, so with --frames 3-5 the earlier frames
    // are played but not written.
    if (frame < options->firstFrame || frame > options->lastFrame) return;
    if (writer.Failed()) displayPtr->PressKey();  // no use rendering further
    writer.Write(FramePath(options->outDir, frame), card);
  }});
  displayPtr = &display;

  // The bytes are moved out here, so executable must not be read after this line.
  platform::MemoryIntroFiles files(options->exe, std::move(*executable));
  platform::HeadlessIntroConsole console;
  auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, display});
  promoscreen::IntroPlatform platform{*vga, files, console};
  auto state = std::make_unique<promoscreen::IntroState>();
  const int code = promoscreen::RunIntro(*state, platform);
  // Finish comes before the exit code is judged: a failed write also cuts the intro short, and the
  // path that could not be written is the more useful reason to report. An empty path means no
  // write failed.
  const std::string failedPath = writer.Finish();
  if (!failedPath.empty()) return Fail("cannot write " + failedPath);
  if (code != 0) return Fail("the intro ended with exit code " + std::to_string(code));
  return 0;
}
