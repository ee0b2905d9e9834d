// promoscreen-render: runs the intro against an off-screen display and writes chosen frames as
// PNG pictures or as one animation (APNG, WebM, MP4), so a message can be previewed or shared
// without a display.
#include <string>
#include <string_view>
#include <vector>

#include "intro/render_options.h"
#include "platform/i_intro_system.h"
#include "platform/io/i_stop_request.h"
#include "tools/render_run.h"

namespace {

constexpr int EXIT_USAGE = 2;

// Printed after RENDER_USAGE, so it holds the explanation of the options and no usage line of its
// own.
constexpr const char* HELP =
    "Writes frames of the promoscreen intro without a display.\n\n"
    "  --frames A-B|N|loop  the frames: a range, one frame, or one seamless loop\n"
    "  --out DIR            one 8-bit palette PNG per frame, DIR/frame-NNNNN.png\n"
    "  --video FILE         one animation: .apng (lossless, loops), .webm (VP9 lossless),\n"
    "                       .mp4 (H.264), at the intro's 70.086 frames a second\n"
    "  --scale K            enlarge each pixel K times (default 1 for .apng, 4 otherwise)\n"
    "  --message FILE       scroll this UTF-8 text instead (--bytes: its bytes as glyphs)\n"
    "  --exe PATH           the promoscreen whose message to use\n";

}  // namespace

int main(int argc, char** argv) {
  // The views borrow the text of argv, which lasts until the program ends.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // `--help` and `--version` are answered here only as the sole argument; together with others
  // they go to ParseRenderOptions.
  if (args.size() == 1 && args[0] == "--help") {
    platform::WriteStandardOutput(std::string(promoscreen::RENDER_USAGE) + "\n" + HELP);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    // BBS_VERSION is joined to its neighbours by the compiler, so it must be a macro that expands
    // to a string literal.
    platform::WriteStandardOutput("promoscreen-render (bbs-door-kit) " BBS_VERSION "\n");
    return 0;
  }
  auto options = promoscreen::ParseRenderOptions(args);
  if (!options) {
    platform::WriteStandardError("promoscreen-render: " + options.Why() + "\n" +
                                 promoscreen::RENDER_USAGE);
    return EXIT_USAGE;
  }
  // Both signal settings are made before RunRender starts, and after the paths that only print
  // text and leave.
  platform::IgnoreFileSizeSignal();
  platform::CatchStopSignals();
  // The options are moved into the state, so `options` must not be read after this line.
  promoscreen::RenderState state{std::move(*options), {}, {}};
  return promoscreen::RunRender(state);
}
