// SPDX-License-Identifier: GPL-2.0-or-later
// The render's run sequence, read top to bottom in RunRender.
#include "promoscreen/tools/render_run.h"

#include <memory>
#include <utility>

#include "platform/process/i_stop_signals.h"
#include "platform/progress/i_progress_line.h"
#include "platform/stdio/i_stdio.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/offscreen_intro.h"
#include "promoscreen/tools/render_outputs.h"
#include "promoscreen/tools/stored_message.h"
#include "promoscreen/tools/tool_files.h"
#include "promoscreen/tools/web_page.h"

namespace promoscreen {
namespace {

using platform::Failure;
using platform::Status;

// Carries a RenderState from parsed options to an exit code. The executable is chosen first,
// because both the web page and the length of a loop come from the message stored in it. For
// frames, the output is then opened, the intro runs off-screen with a callback passing the chosen
// frames on, and the output is finished only if nothing failed and no stop signal came. Helpers
// return a Status, and RunRender alone turns it into a message and a code.
constexpr const char* PROGRAM = "promoscreen-render";
constexpr unsigned LONG_RANGE_FRAMES = 1000;  // PNG ranges from this long show their progress

int Fail(const std::string& why) {
  platform::WriteErrorLine(PROGRAM, why);
  return RENDER_FAILED;
}

// The executable to run: the chosen one, with the chosen message put into its block.
Status ChooseExecutable(RenderState& state) {
  const RenderOptions& options = state.options;
  auto bytes = ReadIntactPromoscreen(options.exe, &state.chosenExecutable);
  if (!bytes) return Failure{bytes.Why()};
  state.executable = std::move(*bytes);
  if (options.messageFile.empty()) return platform::Done{};
  const auto encoding = options.messageBytes ? MessageEncoding::Bytes : MessageEncoding::Utf8;
  const auto message = ReadMessageFile(options.messageFile, encoding);
  if (!message) return Failure{message.Why()};
  auto changed = WithMessage(state.executable, *message);
  if (!changed) return Failure{options.exe + ": " + changed.Why()};
  state.executable = std::move(*changed);
  return platform::Done{};
}

// The frames asked for; for a loop, worked out from the message and told on standard output.
Status ChooseFrames(RenderState& state) {
  if (!state.options.loop) {
    state.frames = {state.options.firstFrame, state.options.lastFrame};
    return platform::Done{};
  }
  state.frames = SeamlessLoop(StoredMessage(state.executable));
  if (state.options.quiet) return platform::Done{};
  return platform::WriteStandardOutput(
      "frames " + std::to_string(state.frames.first) + "-" + std::to_string(state.frames.last) +
      ": one seamless loop of " + std::to_string(state.frames.Count()) + " frames\n");
}

platform::Result<std::unique_ptr<FrameOutput>> OpenOutput(const RenderOptions& options) {
  // The parser lets only one of outDir and videoFile be set here, so an empty outDir means a
  // video.
  if (!options.outDir.empty()) return OpenPngFrames(options.outDir);
  return OpenVideoFile(options.videoFile, options.scale);
}

bool ShowsProgress(const RenderState& state) {
  if (state.options.quiet) return false;
  return !state.options.videoFile.empty() || state.frames.Count() >= LONG_RANGE_FRAMES;
}

std::string FramesInWords(FrameRange frames) {
  if (frames.Count() == 1) return "frame " + std::to_string(frames.first);
  return std::to_string(frames.Count()) + " frames (" + std::to_string(frames.first) + "-" +
         std::to_string(frames.last) + ")";
}

// One line on what the run wrote and where.
std::string WrittenInWords(const RenderState& state) {
  const RenderOptions& options = state.options;
  if (!options.webDir.empty())
    return "wrote the intro's web page " + options.webDir + "/index.html";
  if (!options.videoFile.empty())
    return "wrote " + FramesInWords(state.frames) + " as one animation to " + options.videoFile;
  const std::string first = PngFrameName(state.frames.first);
  if (state.frames.Count() == 1)
    return "wrote frame " + std::to_string(state.frames.first) + " to " + options.outDir + "/" +
           first;
  return "wrote " + FramesInWords(state.frames) + " to " + options.outDir + "/" + first + " ... " +
         PngFrameName(state.frames.last);
}

// Ends a run that wrote what was asked: exit code 0, after the line that says so. A line that
// standard output cannot take loses only the line.
int Written(const RenderState& state) {
  if (state.options.quiet) return 0;
  const Status told = platform::WriteStandardOutput(WrittenInWords(state) + "\n");
  if (!told)
    platform::WriteStandardError(std::string(PROGRAM) + ": " + told.Why() +
                                 "; the files were written, this report is lost\n");
  return 0;
}

// Runs the intro off-screen up to the last frame, handing each chosen frame to `output`; stops
// early on a failure or a stop signal.
Status RenderFrames(RenderState& state, FrameOutput& output) {
  const FrameRange frames = state.frames;
  std::unique_ptr<platform::ProgressLine> progress;
  if (ShowsProgress(state))
    progress = std::make_unique<platform::ProgressLine>(PROGRAM, frames.Count());
  Status taken = platform::Done{};
  // The run's only copy of the executable goes to the intro: frames are the last use of it.
  const int code = RunIntroOffScreen(state.options.exe, std::move(state.executable), frames.last,
                                     [&](unsigned frame, const platform::VgaCard& card) {
                                       if (frame < frames.first || !taken)
                                         return static_cast<bool>(taken);
                                       taken = output.Take(frame, card);
                                       if (progress) progress->Update(frame - frames.first + 1);
                                       return taken && platform::StopSignal() == 0;
                                     });
  if (!taken) return taken;
  if (code != 0) return Failure{"the intro ended with exit code " + std::to_string(code)};
  return platform::Done{};
}

}  // namespace

int RunRender(RenderState& state) {
  if (state.options.exe.empty()) {
    auto chosen = DefaultPromoscreen();
    if (!chosen) return Fail(chosen.Why());
    if (!chosen->note.empty()) platform::WriteErrorLine(PROGRAM, chosen->note);
    state.options.exe = std::move(chosen->path);
    state.chosenExecutable = std::move(chosen->opened);
  }
  if (Status chosen = ChooseExecutable(state); !chosen) return Fail(chosen.Why());
  if (!state.options.webDir.empty()) {
    const Status written = WriteWebPage(state.options.webDir, StoredMessage(state.executable));
    return written ? Written(state) : Fail(written.Why());
  }
  if (Status told = ChooseFrames(state); !told) return Fail(told.Why());
  auto output = OpenOutput(state.options);
  if (!output) return Fail(output.Why());
  const Status rendered = RenderFrames(state, **output);
  if (!rendered) return Fail(rendered.Why());
  if (const int signal = platform::StopSignal(); signal != 0) {
    output->reset();
    platform::WriteStandardError(std::string(PROGRAM) +
                                 ": stopped by a signal; no unfinished file was left\n");
    return 128 + signal;
  }
  if (Status finished = (*output)->Finish(); !finished) return Fail(finished.Why());
  return Written(state);
}

}  // namespace promoscreen
