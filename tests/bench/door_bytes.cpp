// SPDX-License-Identifier: GPL-2.0-or-later
// What promoscreen-door sends and what its encoders cost: for each encoding, bytes per second
// over frames 0-1520 (the shipped message's one pass) at the full 70.086 Hz and at every second
// frame (35 Hz, a link that answers in time for every second frame), with the first whole
// screen counted; and the encoder's time per frame, the intro's steps apart.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/vga/vga.h"
#include "promoscreen/door/cell_encoder.h"
#include "promoscreen/door/door_message.h"
#include "promoscreen/door/intro_frames.h"
#include "promoscreen/door/sixel_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned LAST_FRAME = 1520;

struct Encoding {
  const char* name;
  std::unique_ptr<promoscreen::FrameEncoder> (*make)(const std::string& message);
};

template <promoscreen::CellColours colours, promoscreen::Charset charset>
std::unique_ptr<promoscreen::FrameEncoder> Cells(const std::string& message) {
  return std::make_unique<promoscreen::CellEncoder>(colours, charset, message);
}
template <unsigned scale>
std::unique_ptr<promoscreen::FrameEncoder> Sixel(const std::string&) {
  return std::make_unique<promoscreen::SixelEncoder>(scale);
}

struct Measured {
  double bytesPerSecond = 0;
  double microsecondsPerFrame = 0;
};

Measured Measure(const Encoding& encoding, const std::string& message, unsigned step) {
  promoscreen::IntroFrames frames(
      {reinterpret_cast<const std::uint8_t*>(message.data()), message.size()});
  if (!frames.Start()) return {};
  const auto encoder = encoding.make(message);
  std::size_t bytes = 0;
  Clock::duration spent{};
  unsigned encoded = 0;
  for (unsigned n = 0; n <= LAST_FRAME; n += step) {
    frames.AdvanceTo(n);
    promoscreen::EncodedFrame out;
    const auto start = Clock::now();
    encoder->Encode(frames.Card(), n, out);
    spent += Clock::now() - start;
    bytes += out.bytes.size();
    ++encoded;
  }
  const double seconds = (LAST_FRAME + 1) / platform::RETRACE_HZ;
  return {static_cast<double>(bytes) / seconds,
          std::chrono::duration<double, std::micro>(spent).count() / encoded};
}

}  // namespace

int main() {
  using promoscreen::CellColours;
  using promoscreen::Charset;
  const std::string message = promoscreen::ShippedMessage();
  const std::vector<Encoding> encodings = {
      {"ansi16 (cp437)", Cells<CellColours::Console, Charset::Cp437>},
      {"ansi16 (utf8)", Cells<CellColours::Console, Charset::Utf8>},
      {"ansi256 (utf8)", Cells<CellColours::Xterm, Charset::Utf8>},
      {"truecolor (utf8)", Cells<CellColours::Rgb, Charset::Utf8>},
      {"sixel", Sixel<1>},
      {"sixel2x", Sixel<2>},
  };
  std::printf("frames 0-%u, the shipped message (%zu characters)\n", LAST_FRAME, message.size());
  std::printf("%-18s %12s %12s %16s\n", "encoding", "70 Hz KB/s", "35 Hz KB/s", "encoder us/frame");
  for (const Encoding& encoding : encodings) {
    const Measured full = Measure(encoding, message, 1);
    const Measured half = Measure(encoding, message, 2);
    std::printf("%-18s %12.1f %12.1f %16.1f\n", encoding.name, full.bytesPerSecond / 1000,
                half.bytesPerSecond / 1000, full.microsecondsPerFrame);
  }
  return 0;
}
