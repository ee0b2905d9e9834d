// kalendix's console devices on Linux: an ANSI terminal, or the final screen as plain text.
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/io/i_posix_io.h"
#include "platform/console/i_terminal.h"
#include "platform/console/screen_text.h"

namespace platform {

namespace {

// Everything to standard output; a reader that went away loses the text, nothing more.
void writeToStandardOutput(std::string_view text) { writeAll(STDOUT_FILENO, text); }

constexpr std::string_view NORMAL_ATTRIBUTES = "\x1b[0m";

// An interrupted run (Ctrl-C during the beep's wait, say) still gives the terminal back its
// normal attributes; then the signal ends the program as it would have.
void restoreAttributesAndEnd(int signalNumber) {
  constexpr char restore[] = "\x1b[0m\r\n";
  if (::write(STDOUT_FILENO, restore, sizeof restore - 1) < 0) {
    // nothing more can be done for the terminal
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void restoreAttributesOnSignals() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    signal(signalNumber, restoreAttributesAndEnd);
  }
}

// Draws the changed rows at once, the cursor where the model has it; the first change clears
// the terminal, as the adapter's screen is all there is.
class AnsiTerminal final : public ConsoleDevice {
 public:
  ~AnsiTerminal() override {
    if (!finished_) {
      writeToStandardOutput(NORMAL_ATTRIBUTES);
    }
  }

  void changed(const Console& console, int firstRow, int lastRow) override {
    std::string text = started_ ? "" : "\x1b[H\x1b[2J";
    started_ = true;
    for (int row = firstRow; row <= lastRow; ++row) {
      text += ansiRow(console, row);
    }
    text += ansiCursorTo(console.cursorRow(), console.cursorColumn());
    writeToStandardOutput(text);
  }

  // Normal attributes again, the text stays, the cursor on the row where the program left it.
  void finish(const Console& console) override {
    finished_ = true;
    writeToStandardOutput(std::string(NORMAL_ATTRIBUTES) + ansiCursorTo(console.cursorRow(), 1));
  }

 private:
  bool started_ = false;
  bool finished_ = false;
};

// For cron and pipes: nothing while running, the final screen as plain UTF-8 text at the end.
class PlainText final : public ConsoleDevice {
 public:
  void changed(const Console& /*console*/, int /*firstRow*/, int /*lastRow*/) override {}
  void finish(const Console& console) override { writeToStandardOutput(plainScreenText(console)); }
};

}  // namespace

std::unique_ptr<ConsoleDevice> makeConsoleDevice() {
  signal(SIGPIPE, SIG_IGN);  // a closed pipe must not end the run before its exit code
  if (isatty(STDOUT_FILENO)) {
    restoreAttributesOnSignals();
    return std::make_unique<AnsiTerminal>();
  }
  return std::make_unique<PlainText>();
}

}  // namespace platform
