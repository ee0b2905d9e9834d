// SPDX-License-Identifier: GPL-2.0-or-later
// The console devices on Linux: an ANSI terminal, or the final screen as plain text.
#include "platform/console/i_terminal.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/screen_text.h"
#include "platform/stdio/i_stdio.h"

namespace platform {

namespace {

// Everything to standard output or error. A reader that went away loses the text; standard
// output keeps the first reason it failed, for the program to report at the end.
class StandardOutput {
 public:
  void write(std::string_view text) {
    if (Status written = WriteStandardOutput(text); !written && !failed_)
      failed_ = Failure{written.Why()};
  }
  Status status() const {
    if (failed_) return *failed_;
    return Done{};
  }

 private:
  std::optional<Failure> failed_;
};

void WriteToStandardError(std::string_view text) { WriteStandardError(text); }

// The line that names a failure, on standard error after the screen.
void WriteFailureNotice(std::string_view notice) {
  if (!notice.empty()) WriteToStandardError(std::string(notice) + "\n");
}

constexpr std::string_view NORMAL_ATTRIBUTES = "\x1b[0m";

// Draws the changed rows at once, the cursor where the model has it; the first change clears
// the terminal, as the adapter's screen is all there is.
class AnsiTerminal final : public ConsoleDevice {
 public:
  ~AnsiTerminal() override {
    if (!finished_) {
      output_.write(NORMAL_ATTRIBUTES);
    }
  }

  void Changed(const Console& console, int firstRow, int lastRow) override {
    std::string text = started_ ? "" : "\x1b[H\x1b[2J";
    started_ = true;
    for (int row = firstRow; row <= lastRow; ++row) {
      text += AnsiRow(console, row);
    }
    text += AnsiCursorTo(console.CursorRow(), console.CursorColumn());
    output_.write(text);
  }

  // Normal attributes again, the text stays, the cursor on the row where the program left it.
  Status Finish(const Console& console, std::string_view failureNotice) override {
    finished_ = true;
    output_.write(std::string(NORMAL_ATTRIBUTES) + AnsiCursorTo(console.CursorRow(), 1));
    WriteFailureNotice(failureNotice);
    return output_.status();
  }

 private:
  StandardOutput output_;
  bool started_ = false;
  bool finished_ = false;
};

// For pipes, cron and the journal: nothing while running, the final screen as plain UTF-8 text at
// the end, on standard output after success and on standard error after a failure, so that a
// crontab's ">/dev/null" keeps failures in the mail. Where no one looks at a screen and every
// line is a log entry of its own (no terminal at all), a failure shows only the screen's last
// line, its own sentence of what went wrong.
class PlainText final : public ConsoleDevice {
 public:
  enum class Failures { WholeScreen, LastLine };
  explicit PlainText(Failures failures) : failures_(failures) {}

  void Changed(const Console& /*console*/, int /*firstRow*/, int /*lastRow*/) override {}
  Status Finish(const Console& console, std::string_view failureNotice) override {
    if (failureNotice.empty()) {
      StandardOutput output;
      output.write(PlainScreenText(console));
      return output.status();
    }
    WriteToStandardError(failures_ == Failures::WholeScreen ? PlainScreenText(console)
                                                            : LastScreenLine(console) + "\n");
    WriteFailureNotice(failureNotice);
    return Done{};
  }

 private:
  Failures failures_;
};

class NoticeOnly final : public ConsoleDevice {
 public:
  void Changed(const Console& /*console*/, int /*firstRow*/, int /*lastRow*/) override {}
  Status Finish(const Console& /*console*/, std::string_view failureNotice) override {
    WriteFailureNotice(failureNotice);
    return Done{};
  }
};

}  // namespace

std::unique_ptr<ConsoleDevice> MakeNoticeOnlyConsoleDevice() {
  return std::make_unique<NoticeOnly>();
}

std::unique_ptr<ConsoleDevice> MakeConsoleDevice() {
  if (StandardOutputIsTerminal()) {
    RestoreTerminalOnStopSignals();
    return std::make_unique<AnsiTerminal>();
  }
  return std::make_unique<PlainText>(StandardErrorIsTerminal() ? PlainText::Failures::WholeScreen
                                                               : PlainText::Failures::LastLine);
}

}  // namespace platform
