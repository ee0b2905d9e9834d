// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen-render: runs the intro against an off-screen display and writes chosen frames as
// PNG pictures or as one animation (APNG, WebM, MP4), or writes the intro's web page, so a
// message can be previewed or shared without a display.
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/i_process_setup.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/tools/render_options.h"
#include "promoscreen/tools/render_run.h"

namespace {

constexpr const char* PROGRAM = "promoscreen-render";

constexpr const char* HELP =
    "Writes frames of the promoscreen intro without a display.\n\n"
    "  --frames A-B|N|loop  the frames: a range, one frame, or one seamless loop\n"
    "  --out DIR            one 8-bit palette PNG per frame, DIR/frame-NNNNN.png (at least\n"
    "                       five digits)\n"
    "  --video FILE         one animation: .apng (lossless, loops), .webm (VP9 lossless),\n"
    "                       .mp4 (H.264), at the intro's 70.086 frames a second\n"
    "  --scale K            enlarge each pixel K times (default 1 for .apng, 4 otherwise)\n"
    "  --web DIR            the intro as a web page, DIR/index.html, one self-contained file\n"
    "  --message FILE       scroll this UTF-8 text instead (--bytes: its bytes as glyphs)\n"
    "  --exe PATH           the promoscreen whose message to use\n"
    "  --quiet              no line on standard output about what was written, and no\n"
    "                       progress line\n";

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess(platform::OnStopSignal::RequestAStop);

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const auto answered = platform::AnswerInformationAsked(
          PROGRAM, std::string(promoscreen::RENDER_USAGE) + "\n" + HELP, args))
    return *answered;
  auto options = promoscreen::ParseRenderOptions(args);
  if (!options) return platform::UsageFailure(PROGRAM, promoscreen::RENDER_USAGE, options.Why());
  promoscreen::RenderState state{std::move(*options), std::nullopt, {}, {}};
  return promoscreen::RunRender(state);
}
