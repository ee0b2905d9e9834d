// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA primitives: frame buffer writes, block moves, the DAC ports and runs, the mode switch
// and the keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/vga/vga.h"

namespace platform {
namespace {

// A display that records what the primitives ask of it; a key is waiting from its
// `keyFromTest`-th key test on (never when 0).
class RecordingDisplay final : public VgaDisplay {
 public:
  explicit RecordingDisplay(bool present = true, unsigned keyFromTest = 0)
      : present_(present), keyFromTest_(keyFromTest) {}
  bool Present() override { return present_; }
  // SetVideoMode stores the mode in the card before it calls the display, so what is recorded here
  // is the new mode.
  Status ModeChanged(const VgaCard& card) override {
    modes.push_back(card.mode);
    return Done{};
  }
  Status WaitRetrace(const VgaCard&) override {
    ++retraces;
    return Done{};
  }
  // With keyFromTest_ at 0 the && stops before the increment, so keyTests counts only when a key
  // is due. With 2, the first test gives 1 >= 2, false, and each later one true.
  bool KeyWaiting() override { return keyFromTest_ != 0 && ++keyTests >= keyFromTest_; }
  int ReadKey() override { return 0x1C0D; }

  std::vector<std::uint8_t> modes;
  unsigned retraces = 0;
  unsigned keyTests = 0;

 private:
  bool present_;
  unsigned keyFromTest_;
};

struct VgaFixture : ::testing::Test {
  // Declared before `vga`, which keeps a reference to it: members are built in this order and
  // destroyed in reverse, so the display outlives its user.
  RecordingDisplay display;
  Vga vga{{}, display};

  std::array<std::uint8_t, 3> Entry(unsigned index) const {
    return {vga.card.dac[index * 3], vga.card.dac[index * 3 + 1], vga.card.dac[index * 3 + 2]};
  }
};

using Primitives = VgaFixture;

// The offset is y * 320 + x, so (5, 1) lands on 325. Unclipped, (320, 0) would land on the first
// pixel of row 1, and (0, 200) on byte 64000, just past the end.
TEST_F(Primitives, PutPixelWritesRowTimes320PlusColumnAndDropsOffScreenPixels) {
  struct Case {
    unsigned x, y;
    long offset;
  };  // offset -1: nothing written
  const Case cases[] = {{0, 0, 0},    {319, 199, 63999}, {5, 1, 325},     {0, 165, 52800},
                        {320, 0, -1}, {0, 200, -1},      {4000, 4000, -1}};
  for (const Case& c : cases) {
    // Cleared directly, so the only nonzero byte the scan of the whole buffer can find is the one
    // this case wrote.
    vga.card.frameBuffer.fill(0);
    PutPixel(vga, c.x, c.y, 77);
    std::vector<std::size_t> written;
    for (std::size_t i = 0; i < FRAME_BUFFER_SIZE; ++i)
      if (vga.card.frameBuffer[i] != 0) written.push_back(i);
    if (c.offset < 0)
      EXPECT_TRUE(written.empty()) << c.x << "," << c.y;
    else
      EXPECT_EQ(written, std::vector<std::size_t>{std::size_t(c.offset)}) << c.x << "," << c.y;
  }
}

// Source and targets all run four bytes past the count, and the targets' 0xEE tail must survive.
// The vectors are separate blocks, so CopyBytes takes its memmove path here, for odd counts too;
// the word moves are reached only by an upward overlap.
TEST(BlockMoves, CopyAndFillTouchExactlyCountBytes) {
  for (unsigned count : {0u, 1u, 2u, 3u, 319u, 5120u}) {
    std::vector<std::uint8_t> source(count + 4, 0);
    for (unsigned i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> copied(count + 4, 0xEE), filled(count + 4, 0xEE);
    CopyBytes(copied, source, count);
    FillBytes(filled, 194, count);
    for (unsigned i = 0; i < count + 4; ++i) {
      EXPECT_EQ(copied[i], i < count ? source[i] : 0xEE) << "count " << count << " byte " << i;
      EXPECT_EQ(filled[i], i < count ? 194 : 0xEE) << "count " << count << " byte " << i;
    }
  }
}

// The destination lies below the source, so ascending moves never overwrite a byte still to be
// read. The 319 bytes end at row[318], which leaves the last byte as it was.
TEST(BlockMoves, CopyOneByteDownwardsShiftsARowLeft) {
  std::vector<std::uint8_t> row(320);
  for (unsigned i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i);
  CopyBytes(row, std::span(row).subspan(1), 319);
  for (unsigned i = 0; i < 319; ++i) EXPECT_EQ(row[i], static_cast<std::uint8_t>(i + 1));
  EXPECT_EQ(row[319], static_cast<std::uint8_t>(319));
}

// Upwards over itself, each word is read after the word before it was written: what a word move
// gives, not what memmove would.
TEST(BlockMoves, CopyOneByteUpwardsRepeatsWhatTheWordMovesWrote) {
  // Words are read from bytes 0, 2, 4 and 6 and written one byte higher. The first writes 0, 1 to
  // bytes 1 and 2; the second then reads the new 1 and the old 3 and writes them to bytes 3 and 4,
  // and so on. Byte 9 lies beyond the 8 bytes moved. A memmove would give 0, 0, 1, 2, 3 and
  // onwards instead.
  std::vector<std::uint8_t> row{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  CopyBytes(std::span(row).subspan(1), row, 8);
  EXPECT_EQ(row, (std::vector<std::uint8_t>{0, 0, 1, 1, 3, 3, 5, 5, 7, 9}));
}

TEST_F(Primitives, DacWritesMoveTheEntryOnAfterEveryThirdByte) {
  // Five bytes from entry 255: three fill it, the index wraps to 0, and the last two set red and
  // green there, leaving the component at 2, blue.
  OutDacWriteIndex(vga.card, 255);
  for (std::uint8_t v : {1, 2, 3, 4, 5}) OutDacData(vga.card, v);
  EXPECT_EQ(Entry(255), (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(vga.card.dacWriteIndex, 0);  // wrapped
  EXPECT_EQ(vga.card.dacComponent, 2);
  EXPECT_EQ(Entry(0)[0], 4);
  EXPECT_EQ(Entry(0)[1], 5);
  OutDacWriteIndex(vga.card, 9);  // a new index starts again at red
  OutDacData(vga.card, 0xFF);     // only 6 bits are kept
  EXPECT_EQ(Entry(9)[0], 63);
}

// Each table byte holds its own position, so a DAC value tells which byte was sent. Table entry 3
// starts at byte (3 - 1) * 3 = 6, and 45 bytes are 15 entries, 191 to 205. SetDacColour ignores
// the table but sends 0, 1, 2, which fits the same formula.
TEST_F(Primitives, DacWritersLoadTheEntriesTheyName) {
  std::array<std::uint8_t, 60> table{};
  for (unsigned i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i);
  struct Case {
    const char* what;
    void (*write)(Vga&, std::span<const std::uint8_t>);
    unsigned first, last;     // entries expected to change
    unsigned firstTableByte;  // table byte that lands in entry `first`
  };
  const Case cases[] = {
      {"SetDacRun 191 from entry 1, 45 bytes",
       [](Vga& v, std::span<const std::uint8_t> t) { SetDacRun(v, 191, 1, 45, t); }, 191, 205, 0},
      {"SetDacRun 10 from entry 3, 6 bytes",
       [](Vga& v, std::span<const std::uint8_t> t) { SetDacRun(v, 10, 3, 6, t); }, 10, 11, 6},
      {"SetDacColour 7", [](Vga& v, std::span<const std::uint8_t>) { SetDacColour(v, 7, 0, 1, 2); },
       7, 7, 0},
  };
  for (const Case& c : cases) {
    // The values sent reach 44 at most, so 50 marks an entry that was left alone.
    vga.card.dac.fill(50);
    c.write(vga, table);
    for (unsigned entry = 0; entry < 256; ++entry)
      for (unsigned k = 0; k < 3; ++k) {
        const unsigned expected =
            entry >= c.first && entry <= c.last ? c.firstTableByte + (entry - c.first) * 3 + k : 50;
        EXPECT_EQ(vga.card.dac[entry * 3 + k], expected) << c.what << " entry " << entry;
      }
  }
}

// Four bytes fill entry 20 and only the red of entry 21, whose green and blue keep their old
// values.
TEST_F(Primitives, SetDacRunCountsBytesNotColours) {
  const std::uint8_t table[] = {1, 2, 3, 4, 5, 6};
  vga.card.dac.fill(50);
  SetDacRun(vga, 20, 1, 4, table);
  EXPECT_EQ(Entry(20), (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(Entry(21), (std::array<std::uint8_t, 3>{4, 50, 50}));
  SetDacRun(vga, 30, 0, 6, table);  // entry 0 of a table does not exist: nothing is sent
  EXPECT_EQ(Entry(30), (std::array<std::uint8_t, 3>{50, 50, 50}));
}

TEST_F(Primitives, FillDacColoursRepeatsOneColour) {
  for (unsigned count : {0u, 1u, 15u}) {
    vga.card.dac.fill(50);
    FillDacColours(vga, 100, static_cast<std::uint8_t>(count), 1, 2, 3);
    // The range takes in one entry before the run and two after the longest one, which ends at
    // 114, so a count off by one shows at either end.
    for (unsigned entry = 99; entry <= 116; ++entry) {
      const bool filled = entry >= 100 && entry < 100 + count;
      EXPECT_EQ(Entry(entry), filled ? (std::array<std::uint8_t, 3>{1, 2, 3})
                                     : (std::array<std::uint8_t, 3>{50, 50, 50}))
          << "count " << count << " entry " << entry;
    }
  }
}

TEST_F(Primitives, Mode13hClearsTheScreenAndLoadsTheDefaultPalette) {
  // Both are dirtied first, so that the zeros and the colours below can only come from the mode
  // switch.
  vga.card.frameBuffer.fill(9);
  vga.card.dac.fill(9);
  ASSERT_TRUE(SetVideoMode(vga, 0x13));
  EXPECT_EQ(vga.card.mode, 0x13);
  for (std::uint8_t b : vga.card.frameBuffer) ASSERT_EQ(b, 0);
  struct Case {
    unsigned entry;
    std::array<std::uint8_t, 3> colour;
  };
  // Entries 0 to 15 are the text colours and 16 to 31 the greys; from 32 on, each of nine groups
  // takes 24 entries. Entry 56 is thus the first hue of the second group, and 247 the last hue of
  // the ninth: levels 0, 1 and 4 of {11, 12, 13, 15, 16}, which is 11, 12, 16. Entries 248 to 255
  // are never filled and stay black.
  const Case cases[] = {{0, {0, 0, 0}},      {1, {0, 0, 42}},   {6, {42, 21, 0}},
                        {15, {63, 63, 63}},  {16, {0, 0, 0}},   {23, {24, 24, 24}},
                        {31, {63, 63, 63}},  {32, {0, 0, 63}},  {40, {63, 0, 0}},
                        {44, {63, 63, 0}},   {48, {0, 63, 0}},  {56, {31, 31, 63}},
                        {80, {45, 45, 63}},  {104, {0, 0, 28}}, {176, {0, 0, 16}},
                        {247, {11, 12, 16}}, {248, {0, 0, 0}},  {255, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(Entry(c.entry), c.colour) << "entry " << c.entry;
}

TEST_F(Primitives, ModeSwitchesRetracesAndPresenceGoThroughTheDisplay) {
  EXPECT_TRUE(VgaPresent(vga));
  ASSERT_TRUE(SetVideoMode(vga, 0x13));
  EXPECT_TRUE(WaitRetrace(vga));
  EXPECT_TRUE(WaitRetrace(vga));
  // Only mode 13h clears the buffer and loads the palette, but the display is told of each switch.
  EXPECT_TRUE(SetVideoMode(vga, 0x03));
  EXPECT_EQ(display.modes, (std::vector<std::uint8_t>{0x13, 0x03}));
  EXPECT_EQ(display.retraces, 2u);
  RecordingDisplay absent(false);
  Vga none{{}, absent};
  EXPECT_FALSE(VgaPresent(none));
}

// The span runs from the offset to the end of the buffer, 11200 bytes here. An offset at the end
// gives an empty span, which lets a zero-length move there pass.
TEST_F(Primitives, VideoMemoryPointsIntoTheFrameBufferUpToItsEnd) {
  VideoMemory(vga, 52800)[0] = 5;
  EXPECT_EQ(vga.card.frameBuffer[52800], 5);
  EXPECT_EQ(VideoMemory(vga, 52800).size(), 64000u - 52800u);
  EXPECT_TRUE(VideoMemory(vga, 64000).empty());
}

// A move that would run past the frame buffer stops the program instead of writing the DAC.
TEST_F(Primitives, BlockMovesBeyondTheirBlockStopTheProgram) {
  const std::vector<std::uint8_t> strip(5120, 7);
  // EXPECT_DEATH runs its statement in a child process, so the abort leaves this test's card
  // untouched for the moves that must succeed. From 63990 only 10 bytes remain.
  EXPECT_DEATH(CopyBytes(VideoMemory(vga, 63990), strip, 5120),
               "CopyBytes: 5120 bytes asked of a block of 10\n");
  EXPECT_DEATH(CopyBytes(VideoMemory(vga, 0), std::span(strip).first(10), 11), "CopyBytes");
  EXPECT_DEATH(FillBytes(VideoMemory(vga, 63999), 1, 2), "FillBytes");
  // Table entry 2 starts at byte 3, so 45 bytes would need a table of 48; the check counts the
  // skipped entries too.
  EXPECT_DEATH(SetDacRun(vga, 0, 2, 45, std::span(strip).first(45)), "SetDacRun");
  CopyBytes(VideoMemory(vga, 64000 - 5120), strip, 5120);  // exactly to the end is fine
  EXPECT_EQ(vga.card.frameBuffer[63999], 7);
}

// These check their bounds themselves, before comparing rows, and report under the names of the
// plain block moves, hence the messages expected here.
TEST_F(Primitives, MovesIntoVideoMemoryStopTheProgramAsBlockMovesDo) {
  const std::vector<std::uint8_t> strip(5120, 7);
  EXPECT_DEATH(CopyToVideoMemory(vga.card, 63990, strip, 5120), "CopyBytes");
  EXPECT_DEATH(CopyToVideoMemory(vga.card, 0, std::span(strip).first(10), 11), "CopyBytes");
  EXPECT_DEATH(FillVideoMemory(vga.card, 63999, 1, 2), "FillBytes");
  CopyToVideoMemory(vga.card, 64000 - 5120, strip, 5120);
  // An offset at the very end with a count of 0 is allowed and changes nothing, so the last pixel
  // keeps the strip's value.
  FillVideoMemory(vga.card, 64000, 1, 0);
  EXPECT_EQ(vga.card.frameBuffer[63999], 7);
}

// What each write into the frame buffer notes: the rows whose bytes it changed, and which rows
// are of one entry all across.
struct NotedCase {
  const char* name;
  void (*write)(VgaCard&);
  std::vector<int> changed;
  std::vector<int> mixed;  // the rows not of one colour afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const NotedCase& c, std::ostream* out) { *out << c.name; }

class NotedRows : public ::testing::TestWithParam<NotedCase> {};

// A new card is all zero with each row of one colour, so after the two setup writes only row 20 is
// mixed. Rows stamped later than `before` were changed by the tested write alone, while the mixed
// list describes the whole screen and so still names row 20 unless the write evened it out.
TEST_P(NotedRows, AreTheRowsTheWriteChanged) {
  VgaCard card;
  FillVideoMemory(card, 10 * SCREEN_WIDTH, 4, SCREEN_WIDTH);  // row 10 all entry 4
  PutPixel(card, 5, 20, 9);                                   // row 20 mixed
  const std::uint64_t before = card.rows.writes;
  GetParam().write(card);
  std::vector<int> changed, mixed;
  for (int row = 0; row < SCREEN_HEIGHT; ++row) {
    if (card.rows.changedAt[static_cast<std::size_t>(row)] > before) changed.push_back(row);
    if (!card.rows.oneColour[static_cast<std::size_t>(row)]) mixed.push_back(row);
  }
  EXPECT_EQ(changed, GetParam().changed);
  EXPECT_EQ(mixed, GetParam().mixed);
}

const std::vector<std::uint8_t> STRIP = [] {
  // Three rows of zeros but for one pixel: copied onto black rows 30 to 32, it changes only row
  // 31.
  std::vector<std::uint8_t> strip(3 * SCREEN_WIDTH, 0);
  strip[SCREEN_WIDTH + 7] = 1;  // the strip's second row has one other pixel
  return strip;
}();

// A row counts as changed only if its bytes differ afterwards. The fill of 300 bytes from column
// 100 of row 9 covers 220 bytes there and 80 in row 10; those 80 already hold 4, so only row 9 is
// stamped, and it is mixed because its first 100 pixels stay 0. The clear touches the whole
// screen, yet only rows 10 and 20 held anything other than 0.
INSTANTIATE_TEST_SUITE_P(
    Writes, NotedRows,
    ::testing::Values(
        NotedCase{
            "ThePixelAlreadyThere", [](VgaCard& card) { PutPixel(card, 0, 10, 4); }, {}, {20}},
        NotedCase{
            "APixelOffTheScreen", [](VgaCard& card) { PutPixel(card, 320, 10, 1); }, {}, {20}},
        NotedCase{"APixelThatMixesARow",
                  [](VgaCard& card) { PutPixel(card, 319, 10, 1); },
                  {10},
                  {10, 20}},
        NotedCase{"APixelThatMakesARowOneColour",
                  [](VgaCard& card) { PutPixel(card, 5, 20, 0); },
                  {20},
                  {}},
        NotedCase{"AFillOverTwoRowsWhereOneHeldItAlready",
                  [](VgaCard& card) { FillVideoMemory(card, 9 * SCREEN_WIDTH + 100, 4, 300); },
                  {9},
                  {9, 20}},
        NotedCase{"ACopyOfRowsOneOfWhichDiffers",
                  [](VgaCard& card) { CopyToVideoMemory(card, 30 * SCREEN_WIDTH, STRIP, 960); },
                  {31},
                  {20, 31}},
        NotedCase{"ACopyWithinTheFrameBuffer",
                  [](VgaCard& card) {
                    // The source lies in the frame buffer itself, so the rows written are taken as
                    // changed without a comparison. The 10 bytes include the 9 at column 5 of row
                    // 20, which makes row 50 mixed.
                    CopyToVideoMemory(card, 50 * SCREEN_WIDTH,
                                      std::span(card.frameBuffer).subspan(20 * SCREEN_WIDTH), 10);
                  },
                  {50},
                  {20, 50}},
        NotedCase{"TheModeSwitchClear",
                  [](VgaCard& card) { FillVideoMemory(card, 0, 0, 64000); },
                  {10, 20},
                  {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Primitives, KeysComeFromTheDisplay) {
  // A key is due from the second test on, so the first KeyWaiting finds none; asking does not
  // block or use up the key.
  RecordingDisplay keyboard(true, 2);
  Vga withKeys{{}, keyboard};
  EXPECT_FALSE(KeyWaiting(withKeys));
  EXPECT_TRUE(KeyWaiting(withKeys));
  EXPECT_EQ(ReadKey(withKeys), 0x1C0D);
}

}  // namespace
}  // namespace platform
