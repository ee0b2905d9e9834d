// SPDX-License-Identifier: GPL-2.0-or-later
// The console model: wrap, scroll, colours, clear and what it reports to its device.
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_name.h"

namespace platform {
namespace {

// Drives a Console through its public calls and checks the rows, attributes and cursor it then
// holds. The recording device stands in for a real screen: it keeps each reported row range in
// order and counts the finishes, so a test can compare the latest range with the rows it expects
// to be redrawn. Every test gets a fresh console and device from the fixture, so no state passes
// between them.
class RecordingDevice : public ConsoleDevice {
 public:
  void Changed(const Console&, int firstRow, int lastRow) override {
    changes.emplace_back(firstRow, lastRow);
  }
  Status Finish(const Console&, std::string_view) override {
    ++finishes;
    return Done{};
  }
  std::vector<std::pair<int, int>> changes;
  int finishes = 0;
};

class ConsoleTest : public ::testing::Test {
 protected:
  // Must stay declared before the console built from it: members are initialised in this order and
  // destroyed in reverse, so the device outlives the console.
  RecordingDevice device;
  Console console{device};
};

// RowText gives the full 80 columns, so a short expected text is filled with blanks before
// comparing.
std::string padded(std::string text) {
  text.resize(CONSOLE_COLUMNS, ' ');
  return text;
}

TEST_F(ConsoleTest, WritesAtTheCursorAndMovesIt) {
  console.Locate(3, 10);
  console.Write("abc");
  EXPECT_EQ(console.RowText(3), padded(std::string(9, ' ') + "abc"));
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorColumn(), 13);
  EXPECT_EQ(device.changes.back(), std::make_pair(3, 3));
}

// The wrap happens as soon as column 80 is filled, not when the next character arrives: the cursor
// is on row 2 before "y" is written.
TEST_F(ConsoleTest, WritingColumn80MovesTheCursorToTheNextRow) {
  console.Write(std::string(80, 'x'));
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CursorColumn(), 1);
  console.Write("y");
  EXPECT_EQ(console.RowText(2), padded("y"));
}

// The 80th character has already moved the cursor to row 2, so the line end moves it on to row 3
// and row 2 stays blank.
TEST_F(ConsoleTest, EightyCharactersThenALineEndLeaveAnEmptyRow) {
  console.Write(std::string(80, 'x'));
  console.LineEnd();
  console.Write("next");
  EXPECT_EQ(console.RowText(2), padded(""));
  EXPECT_EQ(console.RowText(3), padded("next"));
}

TEST_F(ConsoleTest, LongTextWrapsOntoFollowingRows) {
  console.Locate(5, 75);
  console.Write("0123456789");
  // Columns 75 to 80 take six of the ten characters; index 74 is column 75. The other four go to
  // row 6, and one report covers both rows.
  EXPECT_EQ(console.RowText(5).substr(74), "012345");
  EXPECT_EQ(console.RowText(6), padded("6789"));
  EXPECT_EQ(device.changes.back(), std::make_pair(5, 6));
}

// Scrolling drops row 1 and moves every other row up by one, so the whole screen is reported as
// changed, not just the last row.
TEST_F(ConsoleTest, LineEndOnRow25ScrollsUp) {
  console.Locate(1, 1);
  console.Write("top");
  console.Locate(2, 1);
  console.Write("second");
  console.Locate(25, 1);
  console.Write("bottom");
  console.LineEnd();
  EXPECT_EQ(console.RowText(1), padded("second"));
  EXPECT_EQ(console.RowText(24), padded("bottom"));
  EXPECT_EQ(console.RowText(25), padded(""));
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(device.changes.back(), std::make_pair(1, 25));
}

// Filling the last cell wraps and therefore scrolls at once: the "z" ends up in column 80 of row
// 24.
TEST_F(ConsoleTest, WritingColumn80OfRow25Scrolls) {
  console.Locate(25, 80);
  console.Write("z");
  EXPECT_EQ(console.RowText(24), padded(std::string(79, ' ') + "z"));
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(device.changes.back(), std::make_pair(1, 25));
}

TEST_F(ConsoleTest, ScrolledInRowTakesTheColourInForce) {
  console.SetColour(15, 1);
  console.Locate(25, 1);
  console.LineEnd();
  // The background is the high digit and the foreground the low one: 1 * 16 + 15 = 1Fh.
  EXPECT_EQ(console.AttributeAt(25, 1), 0x1F);
}

TEST_F(ConsoleTest, ClearScreenFillsBlanksInTheColourInForceAndHomesTheCursor) {
  console.Locate(10, 10);
  console.Write("junk");
  console.SetColour(14, 1);
  console.ClearScreen();
  for (int row = 1; row <= CONSOLE_ROWS; ++row) {
    EXPECT_EQ(console.RowText(row), padded(""));
    EXPECT_EQ(console.AttributeAt(row, 1), 0x1E);
    EXPECT_EQ(console.AttributeAt(row, 80), 0x1E);
  }
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(device.changes.back(), std::make_pair(1, 25));
}

// Foregrounds run to 31: the 16 in them becomes the blink bit 80h. So 28 = 16 + 12 on background 0
// gives 8Ch, and 31 on background 4 gives 80h + 40h + 0Fh = CFh.
struct ColourCase {
  int foreground;
  int background;
  std::uint8_t attribute;
};

// ConsoleTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ConsoleColourTest : public ConsoleTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ConsoleColourTest, SetColourGivesTheAttribute) {
  console.SetColour(GetParam().foreground, GetParam().background);
  console.Write("a");
  EXPECT_EQ(console.attribute(), GetParam().attribute);
  EXPECT_EQ(console.AttributeAt(1, 1), GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(Colours, ConsoleColourTest,
                         ::testing::Values(ColourCase{7, 0, 0x07}, ColourCase{15, 0, 0x0F},
                                           ColourCase{3, 0, 0x03}, ColourCase{14, 1, 0x1E},
                                           ColourCase{28, 0, 0x8C},  // blinking light red
                                           ColourCase{16, 7, 0xF0}, ColourCase{31, 4, 0xCF}),
                         [](const auto& testCase) {
                           return "Foreground" + std::to_string(testCase.param.foreground) +
                                  "Background" + std::to_string(testCase.param.background);
                         });

// Starting from 4Fh, foreground 28 gives CCh and 14 then gives 4Eh: the background 4 survives both
// calls, while blink is cleared by a foreground below 16.
TEST_F(ConsoleTest, SetForegroundKeepsTheBackground) {
  console.SetColour(15, 4);
  console.SetForeground(28);
  EXPECT_EQ(console.attribute(), 0xCC);
  console.SetForeground(14);
  EXPECT_EQ(console.attribute(), 0x4E);
}

TEST_F(ConsoleTest, StartsLightGreyOnBlack) {
  EXPECT_EQ(console.attribute(), 0x07);
  console.SetTextMode();
  EXPECT_EQ(console.attribute(), 0x07);
  EXPECT_EQ(console.RowText(1), padded(""));
}

// Positions outside the screen are pulled to the nearest edge, rows to 1 through 25 and columns to
// 1 through 80.
TEST_F(ConsoleTest, LocateKeepsTheCursorOnTheScreen) {
  console.Locate(0, 0);
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  console.Locate(99, 99);
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 80);
}

TEST_F(ConsoleTest, FinishHandsTheScreenToTheDevice) {
  EXPECT_TRUE(console.Finish({}));
  EXPECT_EQ(device.finishes, 1);
}

}  // namespace
}  // namespace platform
