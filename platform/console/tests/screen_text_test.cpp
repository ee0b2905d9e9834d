// SPDX-License-Identifier: GPL-2.0-or-later
// The console devices' text: the plain dump for pipes and the ANSI drawing for terminals.
#include "platform/console/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "tests/support/case_name.h"

namespace platform {
namespace {

// Fills a real Console and compares the strings made from it with exact expected output. The
// device ignores every report, because these tests look only at the console's contents. One group
// covers the plain dump and the last written line, including wrapping, scrolling and control
// bytes; the other covers attribute sequences and a drawn row. Expected glyphs are UTF-8, while
// the texts written are code page 437 bytes.
class NullDevice : public ConsoleDevice {
 public:
  void Changed(const Console&, int, int) override {}
  Status Finish(const Console&, std::string_view) override { return Done{}; }
};

class ScreenTextTest : public ::testing::Test {
 protected:
  NullDevice device;
  Console console{device};
};

TEST_F(ScreenTextTest, BlankScreenGivesNothing) {
  console.ClearScreen();
  EXPECT_EQ(PlainScreenText(console), "");
}

// The sentence a failure screen ends with: trimmed, converted, and whole when it wraps.
TEST_F(ScreenTextTest, LastScreenLine) {
  EXPECT_EQ(LastScreenLine(console), "") << "blank screen";
  console.Write("KALENDIX v1.0 \xFE Utility");
  console.Locate(20, 1);
  console.Write("                        Es ist Fehler 76 aufgetreten ! ");
  // Line ends write no text, so the sentence before them remains the last line.
  console.LineEnd();
  console.LineEnd();
  EXPECT_EQ(LastScreenLine(console), "Es ist Fehler 76 aufgetreten !");
  // The text has 20 + 70 + 11 = 101 characters. From column 22, 59 fit on row 20 and 42 go to row
  // 21, yet the result must be one line.
  console.Locate(20, 22);
  const std::string name(70, 'N');
  console.Write("Configurations file " + name + " not found!");
  EXPECT_EQ(console.CursorRow(), 21) << "the line wraps";
  EXPECT_EQ(LastScreenLine(console), "Configurations file " + name + " not found!");
  console.Locate(24, 1);
  // The literal is split because a hex escape takes every hex digit that follows: "b" and "e"
  // would otherwise become part of it.
  console.Write(
      "\x81"
      "bel ");
  EXPECT_EQ(LastScreenLine(console), "\u00FCbel") << "a row after a short one stands alone";
}

// A name that wraps over more rows than the screen keeps, with blanks where rows end, is still
// one sentence, and two line ends after it change nothing.
TEST_F(ScreenTextTest, ALongLastLineIsWholeHoweverTheScreenWrapsAndScrollsIt) {
  std::string name;
  // The 2500 characters fill more than 31 rows, beyond the 25 the screen has. The name starts at
  // column 42, so its index 38 falls on column 80; 38 = 7 * 5 + 3 is a blank of the pattern. A
  // line pieced together from trimmed rows would lose such blanks.
  for (int i = 0; i < 500; ++i) name += "abc  ";  // blanks at column 80 of some rows
  console.Locate(20, 22);
  console.Write("Configurations file " + name + " not found!");
  console.LineEnd();
  console.LineEnd();
  for (int row = 1; row <= CONSOLE_ROWS; ++row) {
    EXPECT_EQ(console.RowText(row).find("Configurations"), std::string::npos)
        << "the start scrolled away";
  }
  EXPECT_EQ(LastScreenLine(console), "Configurations file " + name + " not found!");
  console.ClearScreen();
  // Clearing the screen also forgets the last written line.
  EXPECT_EQ(LastScreenLine(console), "");
}

TEST_F(ScreenTextTest, PrintsRowsUpToTheLastNonBlankOneWithoutTrailingBlanks) {
  console.SetColour(3, 0);
  console.Write("KALENDIX v1.0 \xFE Utility   ");
  console.LineEnd();
  console.LineEnd();
  console.SetForeground(28);
  console.Locate(8, 18);
  console.Write(" ####### ");
  console.Locate(20, 1);
  console.Write("\xCD\xCD\xCD");
  console.LineEnd();
  console.LineEnd();
  // The three blanks after "Utility" are dropped, but the blank row 2 keeps its line end because
  // printed rows follow it.
  std::string expected = "KALENDIX v1.0 ■ Utility\n\n";
  for (int row = 3; row <= 7; ++row) {
    expected += "\n";
  }
  // Writing starts at column 18 with a blank, so 17 untouched cells and that blank make 18 leading
  // spaces; the blank after the last "#" is cut.
  expected += "                  #######\n";
  for (int row = 9; row <= 19; ++row) {
    expected += "\n";
  }
  expected += "═══\n";
  EXPECT_EQ(PlainScreenText(console), expected);
}

TEST_F(ScreenTextTest, ControlBytesAndNulsNeverReachTheOutputAsControls) {
  // The length 9 is needed because the text holds a NUL, where a plain C string would end. That
  // NUL prints as a space, since "b" follows it in the row.
  console.Write(std::string("a\x1b[31m\x07\0b", 9));
  EXPECT_EQ(PlainScreenText(console), "a←[31m• b\n");
}

// The cursor has moved on to row 2, but the dump goes by characters, not by the cursor, so no
// empty second line appears.
TEST_F(ScreenTextTest, AFullRowIsPrintedWhole) {
  console.Write(std::string(80, 'x'));
  EXPECT_EQ(PlainScreenText(console), std::string(80, 'x') + "\n");
}

struct AnsiCase {
  std::uint8_t attribute;
  const char* sequence;
};

class AnsiAttributeTest : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiAttributeTest, GivesColoursAndBlink) {
  EXPECT_EQ(AnsiAttribute(GetParam().attribute), GetParam().sequence);
}

// The PC numbers blue 1 and red 4, ANSI the other way round: cyan 3 becomes 36 and background 1
// becomes 44. Foregrounds from 8 up use the 90s, so 0Eh gives 93.
INSTANTIATE_TEST_SUITE_P(Attributes, AnsiAttributeTest,
                         ::testing::Values(AnsiCase{0x07, "\x1b[0;37;40m"},    // light grey
                                           AnsiCase{0x0F, "\x1b[0;97;40m"},    // bright white
                                           AnsiCase{0x03, "\x1b[0;36;40m"},    // cyan
                                           AnsiCase{0x0E, "\x1b[0;93;40m"},    // yellow
                                           AnsiCase{0x0D, "\x1b[0;95;40m"},    // light magenta
                                           AnsiCase{0x0B, "\x1b[0;96;40m"},    // light cyan
                                           AnsiCase{0x8C, "\x1b[0;5;91;40m"},  // blinking light red
                                           AnsiCase{0x1E, "\x1b[0;93;44m"},    // yellow on blue
                                           AnsiCase{0x60, "\x1b[0;30;43m"}),
                         [](const auto& testCase) {
                           return "Attribute" + bbs_testing::HexName(testCase.param.attribute);
                         });  // black on brown

TEST_F(ScreenTextTest, AnsiRowPositionsThenColoursOnlyWhereTheyChange) {
  console.SetColour(14, 0);
  console.Write("\xCD");
  console.SetColour(13, 0);
  console.Write("K");
  const std::string row = AnsiRow(console, 1);
  // Three colour sequences for 80 cells: one for each written character, and one for the 78
  // untouched cells, which still have the starting attribute 07h because SetColour affects only
  // later writes.
  EXPECT_EQ(row, "\x1b[1;1H\x1b[0;93;40m═\x1b[0;95;40mK\x1b[0;37;40m" + std::string(78, ' '));
}

}  // namespace
}  // namespace platform
