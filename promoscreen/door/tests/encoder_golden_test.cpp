// SPDX-License-Identifier: GPL-2.0-or-later
// Every encoding's bytes for chosen frames of the intro, byte for byte against golden files:
// whole screens, and the diffs that follow them. BBS_UPDATE_GOLDEN=1 writes the files anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "promoscreen/door/cell_encoder.h"
#include "promoscreen/door/intro_frames.h"
#include "promoscreen/door/sixel_encoder.h"

namespace promoscreen {
namespace {

// Runs the intro through each encoder and compares the bytes with stored files, then checks that
// an encoder told to forget its last frame starts over. The message mixes plain text with a
// control byte, a byte above ASCII and a clear-screen sequence, so the golden bytes also pin how
// such characters come out. Each run builds its own frames and encoder, so no case depends on
// another.
constexpr std::string_view MESSAGE = "Golden \x01 \xE4 \x1B[2J";

// `first` and `last` are both included. `make` is a factory because an encoder remembers what it
// sent: a fresh one has to begin with a whole screen.
struct GoldenCase {
  const char* file;
  unsigned first, last;
  std::function<std::unique_ptr<FrameEncoder>()> make;
};

std::unique_ptr<FrameEncoder> Cells(CellColours colours, Charset charset) {
  return std::make_unique<CellEncoder>(colours, charset, MESSAGE);
}

std::string Stream(const GoldenCase& c) {
  IntroFrames frames({reinterpret_cast<const std::uint8_t*>(MESSAGE.data()), MESSAGE.size()});
  EXPECT_TRUE(frames.Start());
  const auto encoder = c.make();
  EncodedFrame out;
  for (unsigned n = c.first; n <= c.last; ++n) {
    frames.AdvanceTo(n);
    encoder->Encode(frames.Card(), n, out);
  }
  return out.bytes;
}

TEST(EncoderGolden, EachEncodingGivesItsBytes) {
  const std::vector<GoldenCase> cases = {
      {"ansi16-cp437-0.ans", 0, 0, [] { return Cells(CellColours::Console, Charset::Cp437); }},
      {"ansi16-utf8-400-402.ans", 400, 402,
       [] { return Cells(CellColours::Console, Charset::Utf8); }},
      {"ansi256-400-401.ans", 400, 401, [] { return Cells(CellColours::Xterm, Charset::Utf8); }},
      {"truecolor-400-401.ans", 400, 401, [] { return Cells(CellColours::Rgb, Charset::Utf8); }},
      {"sixel-400-401.six", 400, 401, [] { return std::make_unique<SixelEncoder>(1); }},
      {"sixel2x-30.six", 30, 30, [] { return std::make_unique<SixelEncoder>(2); }},
  };
  // Only the variable's presence counts, so even an empty value or 0 rewrites the files.
  const bool update = std::getenv("BBS_UPDATE_GOLDEN") != nullptr;
  for (const GoldenCase& c : cases) {
    const std::string path = std::string(DOOR_GOLDEN_DIR) + "/" + c.file;
    const std::string got = Stream(c);
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // complete new file.
    if (update) std::ofstream(path, std::ios::binary) << got;
    // A file that cannot be opened reads as empty, which fails the comparison for any encoder that
    // produced bytes.
    std::ifstream in(path, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    EXPECT_TRUE(got == expected) << c.file << ": " << got.size() << " bytes, the golden file has "
                                 << expected.size();
  }
}

TEST(EncoderGolden, ADiffAfterForgetIsTheWholeScreenAgain) {
  for (const auto& make : std::vector<std::function<std::unique_ptr<FrameEncoder>()>>{
           [] { return Cells(CellColours::Console, Charset::Cp437); },
           [] { return std::make_unique<SixelEncoder>(1); }}) {
    IntroFrames frames({reinterpret_cast<const std::uint8_t*>(MESSAGE.data()), MESSAGE.size()});
    ASSERT_TRUE(frames.Start());
    frames.AdvanceTo(50);
    const auto fresh = make();
    EncodedFrame whole;
    fresh->Encode(frames.Card(), 50, whole);
    // This encoder sees the same frame three times: whole, unchanged, then whole again after
    // `Forget`. Separate outputs keep the three results apart.
    const auto reused = make();
    EncodedFrame first, again, same;
    reused->Encode(frames.Card(), 50, first);
    reused->Encode(frames.Card(), 50, same);
    reused->Forget();
    reused->Encode(frames.Card(), 50, again);
    EXPECT_EQ(again.bytes, whole.bytes);
    EXPECT_TRUE(same.bytes.empty()) << "an unchanged frame sends nothing";
  }
}

}  // namespace
}  // namespace promoscreen
