// SPDX-License-Identifier: GPL-2.0-or-later
// The progress line: standard error when it is a terminal, the steady clock and carriage returns.
#include "platform/progress/i_progress_line.h"

#include "platform/progress/progress_text.h"
#include "platform/stdio/i_stdio.h"

namespace platform {
namespace {

// Updates that come faster than this cost a clock reading, not a write to the terminal.
constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(std::string label, unsigned total)
    : label_(std::move(label)),
      total_(total),
      shown_(StandardErrorIsTerminal()),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {
  if (shown_) Draw(0);
}

ProgressLine::~ProgressLine() {
  // Without a successful draw there is no line to end, so nothing is written.
  if (drawn_) WriteStandardError("\n");
}

void ProgressLine::Update(unsigned done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last frame passes even within the interval, so the line does not stop at an older count.
  if (done < total_ && now - lastDrawn_ < REDRAW_INTERVAL) return;
  lastDrawn_ = now;
  Draw(done);
}

void ProgressLine::Draw(unsigned done) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  // The carriage return goes back to the start of the line, and the closing escape sequence erases
  // what a longer earlier text left behind.
  const std::string line =
      "\r" + label_ + ": " + ProgressText(done, total_, elapsed.count()) + "\x1b[K";
  // The write stands first so that `||` cannot skip it once `drawn_` is true.
  drawn_ = TryWriteStandardError(line) || drawn_;
}

}  // namespace platform
