// SPDX-License-Identifier: GPL-2.0-or-later
// The progress line: isatty(2), the steady clock and carriage returns.
#include "platform/progress/i_progress_line.h"

#include <unistd.h>

#include "platform/io/i_posix_io.h"
#include "platform/progress/progress_text.h"

namespace platform {
namespace {

constexpr auto REDRAW_INTERVAL = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(std::string label, unsigned total)
    : label_(std::move(label)),
      total_(total),
      shown_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {
  if (shown_) Draw(0);
}

ProgressLine::~ProgressLine() {
  if (drawn_) WriteAll(STDERR_FILENO, "\n");
}

void ProgressLine::Update(unsigned done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (done < total_ && now - lastDrawn_ < REDRAW_INTERVAL) return;
  lastDrawn_ = now;
  Draw(done);
}

void ProgressLine::Draw(unsigned done) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  const std::string line =
      "\r" + label_ + ": " + ProgressText(done, total_, elapsed.count()) + "\x1b[K";
  drawn_ = WriteAll(STDERR_FILENO, line) || drawn_;
}

}  // namespace platform
