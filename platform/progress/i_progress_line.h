// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A progress line on standard error, redrawn in place, shown only when standard error is a
// terminal: nothing goes to a pipe or a log file.

#include <chrono>
#include <string>

namespace platform {

class ProgressLine {
 public:
  // `label` starts the line (the program's name).
  ProgressLine(std::string label, unsigned total);
  ~ProgressLine();  // ends a line that was shown
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Redraws the line for `done` frames, at most ten times a second (and always for the last).
  void Update(unsigned done);

 private:
  void Draw(unsigned done);

  std::string label_;
  unsigned total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace platform
