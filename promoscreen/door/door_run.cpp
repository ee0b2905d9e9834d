// SPDX-License-Identifier: GPL-2.0-or-later
// The door's run sequence, read top to bottom in RunDoor.
#include "promoscreen/door/door_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/file_services/i_file_services.h"
#include "platform/stdio/i_stdio.h"
#include "platform/terminal_link/i_fd_terminal_link.h"
#include "platform/terminal_link/telnet_link.h"
#include "platform/vga/vga.h"
#include "promoscreen/door/cell_encoder.h"
#include "promoscreen/door/door32_file.h"
#include "promoscreen/door/door_message.h"
#include "promoscreen/door/door_session.h"
#include "promoscreen/door/intro_frames.h"
#include "promoscreen/door/sixel_encoder.h"

namespace promoscreen {
namespace {

using platform::Failure;
using platform::Status;

// Runs the door from its parsed options to its exit code, with DoorState carrying each step's
// result to the next. RunDoor picks the message and then either writes the requested frames to
// standard output or opens the caller's line, asks the terminal what it can do, settles encoding
// and time limit, plays the intro and restores the screen. Errors go through Fail, while a line
// that ends early is a normal end with code 0.
constexpr const char* PROGRAM = "promoscreen-door";
constexpr platform::ReadLimit DROP_FILE_LIMIT{65536, ": larger than 64 KiB, so no DOOR32.SYS"};
// A still picture or a range of frames: set up as the intro does, but the cursor stays.
constexpr std::string_view STILL_SET_UP = "\x1B[0m\x1B[?7l\x1B[H\x1B[2J";
constexpr std::string_view STILL_END = "\x1B[0m\x1B[?7h";

int Fail(const std::string& why) {
  platform::WriteErrorLine(PROGRAM, why);
  return DOOR_FAILED;
}

// Reads state.encoding, not the option, so that must be settled first. The cell encoders hold a
// view of state.message, which must therefore stay unchanged for as long as the encoder lives.
std::unique_ptr<FrameEncoder> MakeEncoder(const DoorState& state) {
  switch (state.encoding) {
    case Encoding::Sixel:
      return std::make_unique<SixelEncoder>(1);
    case Encoding::Sixel2x:
      return std::make_unique<SixelEncoder>(2);
    case Encoding::Ansi256:
      return std::make_unique<CellEncoder>(CellColours::Xterm, state.options.charset,
                                           state.message);
    case Encoding::Truecolor:
      return std::make_unique<CellEncoder>(CellColours::Rgb, state.options.charset, state.message);
    case Encoding::Auto:
    case Encoding::Ansi16:
      break;
  }
  return std::make_unique<CellEncoder>(CellColours::Console, state.options.charset, state.message);
}

// A view, not a copy: the string must outlive its use.
std::span<const std::uint8_t> Glyphs(const std::string& message) {
  return {reinterpret_cast<const std::uint8_t*>(message.data()), message.size()};
}

// --frame and --frames: the frames one after another on standard output, unpaced.
int WriteFrames(DoorState& state) {
  // No terminal is asked in this mode, so auto becomes the 16 colours.
  state.encoding =
      state.options.encoding == Encoding::Auto ? Encoding::Ansi16 : state.options.encoding;
  const std::unique_ptr<FrameEncoder> encoder = MakeEncoder(state);
  IntroFrames frames(Glyphs(state.message));
  if (Status started = frames.Start(); !started) return Fail(started.Why());
  if (Status written = platform::WriteStandardOutput(STILL_SET_UP); !written)
    return Fail(written.Why());
  // The option parser caps frame numbers at 9999999, so the counter cannot wrap past lastFrame.
  // One encoder serves the whole range: with cells, --frames 100-102 writes frame 100 in full,
  // then just the changes of 101 and 102.
  for (unsigned number = *state.options.firstFrame; number <= state.options.lastFrame; ++number) {
    frames.AdvanceTo(number);
    // Starts empty each time because a cell encoder appends to the bytes already there.
    EncodedFrame encoded;
    encoder->Encode(frames.Card(), number, encoded);
    if (Status written = platform::WriteStandardOutput(encoded.bytes); !written)
      return Fail(written.Why());
  }
  // The last write counts too: if it or the close fails, the exit code says so.
  const Status ended = platform::WriteStandardOutputAndClose(STILL_END);
  return ended ? 0 : Fail(ended.Why());
}

// The caller's line: standard input and output, or the socket a drop file names.
Status OpenLink(DoorState& state) {
  // The default is a local line, so running without a drop file and with one of type 0 take the
  // same path.
  Door32 door32;
  if (!state.options.door32File.empty()) {
    const std::string& path = state.options.door32File;
    const auto bytes = platform::ReadFileBytes(path, DROP_FILE_LIMIT, platform::FileKind::Any);
    if (!bytes) return Failure{bytes.Why()};
    auto parsed =
        ParseDoor32(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed) return Failure{path + ": " + parsed.Why()};
    door32 = *parsed;
  }
  if (door32.line == Door32Line::Local) {
    state.carrier = std::make_unique<platform::FdTerminalLink>(0, 1);
    state.link = state.carrier.get();
    return platform::Done{};
  }
  // The number comes from a file and may not be an open socket, so it is checked before a link is
  // built on it.
  if (Status socket = platform::CheckSocket(door32.handle); !socket)
    return Failure{state.options.door32File + ": " + socket.Why()};
  state.carrier = std::make_unique<platform::FdTerminalLink>(door32.handle, door32.handle);
  // The telnet layer works on top of the carrier by reference, so the carrier must stay alive as
  // long as it does. state.link owns nothing and points at the outermost layer.
  state.telnet = std::make_unique<platform::TelnetLink>(*state.carrier);
  state.link = state.telnet.get();
  return platform::Done{};
}

void ChooseEncoding(DoorState& state) {
  state.encoding = state.options.encoding == Encoding::Auto ? AutoEncoding(state.terminal)
                                                            : state.options.encoding;
}

void ChooseTimeLimit(DoorState& state) {
  const unsigned seconds =
      state.options.seconds ? *state.options.seconds : DefaultSeconds(state.message.size());
  // A last frame of 0 stands for no limit. The multiplication is done in LinkTime, since
  // microseconds in a 32-bit unsigned would wrap from 4295 seconds on.
  state.lastFrame = seconds == 0 ? 0 : DueFrame(platform::LinkTime{seconds} * 1'000'000);
}

}  // namespace

unsigned DefaultSeconds(std::size_t messageLength) {
  // Each character takes 8 frames to enter, and the last one needs 80 cells more to cross the
  // screen. A message of 1000 characters makes 8640 frames, 124 seconds at 70 frames a second; the
  // result is held between 10 and 600.
  const double frames = 8.0 * static_cast<double>(messageLength) + 8.0 * CELL_COLUMNS;
  return std::clamp(static_cast<unsigned>(std::ceil(frames / platform::RETRACE_HZ)), 10u, 600u);
}

int RunDoor(DoorState& state) {
  // Comes before the line is opened, so a bad message file is reported without touching the
  // caller's terminal.
  auto message = ChooseMessage(state.options);
  if (!message) return Fail(message.Why());
  state.message = std::move(*message);
  if (state.options.firstFrame) return WriteFrames(state);
  if (Status opened = OpenLink(state); !opened) return Fail(opened.Why());
  platform::TerminalLink& link = *state.link;
  // One splitter serves asking, playing and restoring, so input it still holds carries over from
  // step to step.
  platform::ReplySplitter splitter;
  // The full query is needed only when its answers choose the encoding; pacing still needs the
  // status query.
  const std::string_view query =
      state.options.encoding == Encoding::Auto ? FULL_QUERY : STATUS_QUERY;
  if (const Asked asked = AskTerminal(link, splitter, query, state.terminal); asked.ended) return 0;
  ChooseEncoding(state);
  ChooseTimeLimit(state);
  IntroFrames frames(Glyphs(state.message));
  // Started before the set-up is sent, so a failure here leaves the caller's screen as it was.
  if (Status started = frames.Start(); !started) return Fail(started.Why());
  const std::unique_ptr<FrameEncoder> encoder = MakeEncoder(state);
  // If even the set-up cannot be sent, there is no point in sending a restore.
  if (!link.Send(SCREEN_SET_UP)) return 0;
  const Pacing pacing{state.terminal.answers, state.lastFrame};
  const Played played = PlayIntro(link, splitter, frames, *encoder, pacing);
  RestoreScreen(link, splitter, pacing, played);
  return 0;
}

}  // namespace promoscreen
