// SPDX-License-Identifier: GPL-2.0-or-later
// The console screens cell by cell: texts, positions and colours.
#include "kalendix/screens.h"

#include <gtest/gtest.h>

#include <string>

#include "kalendix/kalendix_texts.h"
#include "kalendix/tests/kalendix_fixture.h"

namespace kalendix {
namespace {

using testing::KalendixRun;

// Compares what a run leaves on the console with the expected rows, colours and cursor position.
// The helpers check full 80-column rows, so stray characters beside a text fail too, and the two
// failure screens share one check for their head and banner. The tests drive the program through
// the KalendixRun fixture, choosing the screen by the configuration, the command tail or the files
// present. Rows and columns count from 1.
constexpr std::uint8_t CYAN = 0x03;
constexpr std::uint8_t LIGHT_CYAN = 0x0B;
constexpr std::uint8_t LIGHT_MAGENTA = 0x0D;
constexpr std::uint8_t YELLOW = 0x0E;
// In a text-mode attribute bit 7 is blinking and the low four bits are the foreground: 80h + 0Ch
// (light red) = 8Ch.
constexpr std::uint8_t BLINKING_LIGHT_RED = 0x8C;

// Fills a text to the full row width, as RowText returns it. Blanks at the end of the expected
// text thereby become invisible to a comparison; only an attribute check can tell them apart.
std::string padded(std::string text) {
  text.resize(platform::CONSOLE_COLUMNS, ' ');
  return text;
}

// The text that starts at a column of a row, for `length` characters.
std::string textAt(const platform::Console& console, int row, int column, std::size_t length) {
  return console.RowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

// Both column bounds are included, so a text of n characters from column c ends at c + n - 1.
void expectAttribute(const platform::Console& console, int row, int firstColumn, int lastColumn,
                     std::uint8_t attribute) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    EXPECT_EQ(console.AttributeAt(row, column), attribute) << "row " << row << " column " << column;
  }
}

void expectErrorBanner(const platform::Console& console) {
  const struct {
    // The first and last rows start one column further left than the five between them.
    int row, column;
    const char* text;
  } rows[] = {{8, 18, " ####### ######  ######   #####  ######     ## "},
              {9, 19, " ##   #  ##  ##  ##  ## ##   ##  ##  ##    ## "},
              {10, 19, " ##      ##  ##  ##  ## ##   ##  ##  ##    ## "},
              {11, 19, " ####    #####   #####  ##   ##  #####     ## "},
              {12, 19, " ##      ####    ####   ##   ##  ####      ## "},
              {13, 19, " ##   #  ## ##   ## ##  ##   ##  ## ##        "},
              {14, 18, " ####### ###  ## ###  ##  #####  ###  ##    ## "}};
  for (const auto& r : rows) {
    const std::string text = r.text;
    // Comparing the full row also proves that nothing stands to the left or right of the banner.
    EXPECT_EQ(console.RowText(r.row),
              padded(std::string(static_cast<std::size_t>(r.column - 1), ' ') + text));
    expectAttribute(console, r.row, r.column, r.column + static_cast<int>(text.size()) - 1,
                    BLINKING_LIGHT_RED);
  }
}

// Checks what both failure screens have in common; the title differs between them, and row 20 with
// the message is left to the caller.
void expectFailureScreenHead(const platform::Console& console, const std::string& title) {
  EXPECT_EQ(console.RowText(1), padded(title));
  EXPECT_EQ(console.RowText(2), padded(std::string(noticeLine)));
  expectAttribute(console, 1, 1, static_cast<int>(title.size()), CYAN);
  expectAttribute(console, 2, 1, 35, CYAN);
  for (int row : {3, 7, 15, 19, 23, 25}) EXPECT_EQ(console.RowText(row), padded("")) << row;
  expectErrorBanner(console);
}

// The fixture adds no configuration file, so a plain run() meets the missing one. That is an
// outcome of its own and not a run-time error, hence exit code 1 with errorNumber still 0.
TEST_F(KalendixRun, MissingConfigScreenNamesTheFileAndEndsWithOne) {
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(speaker.beeps, 1);
  expectFailureScreenHead(console,
                          "KALENDIX v1.0 \xFE Bulletin utility for TriBBS Bulletin Board Systems.");
  const std::string message = "Configurations file KALENDIX.CFG not found!";
  EXPECT_EQ(console.RowText(20), padded(std::string(21, ' ') + message));
  // The message has 43 characters, so it fills columns 22 to 64.
  expectAttribute(console, 20, 22, 21 + static_cast<int>(message.size()), YELLOW);
  EXPECT_EQ(console.CursorRow(), 22);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(state.errorNumber, 0);
}

TEST_F(KalendixRun, ConfigFileNameFromTheCommandTail) {
  const struct {
    const char* tail;
    // Leading blanks go, trailing ones stay, and a tail of blanks alone gives the default name. A
    // tab is no blank. Upper case covers the code page's accented letters too, such as 84h to 8Eh,
    // while E1h stays as it is.
    const char* name;
  } cases[] = {{"", "KALENDIX.CFG"},
               {"   ", "KALENDIX.CFG"},
               {"  my.cfg", "MY.CFG"},
               {"a.cfg b", "A.CFG B"},
               {"x.cfg  ", "X.CFG  "},
               {"\x84\x94\x81\x82\xA4\x86\x87\xE1", "\x8E\x99\x9A\x90\xA5\x8F\x80\xE1"},
               {"\tlow", "\tLOW"},
               {"c:\\bbs\\k.cfg", "C:\\BBS\\K.CFG"}};
  for (const auto& c : cases) {
    dos.SetCommandTail(c.tail);
    EXPECT_EQ(run(), 1) << c.tail;
    EXPECT_EQ(state.configFileName, c.name);
    // The label with its blank is 20 characters long, so the slice ends exactly after the name,
    // including any trailing blanks.
    EXPECT_EQ(textAt(console, 20, 22, 20 + state.configFileName.size()),
              "Configurations file " + state.configFileName);
  }
}

TEST_F(KalendixRun, HiddenFilesDirectoriesAndOtherDrivesCountAsMissing) {
  // Both files hold a valid configuration, so only their attributes can make the run treat them as
  // missing.
  dos.AddFile("HIDDEN.CFG", testing::germanExampleConfiguration(), {.hidden = true});
  dos.AddFile("SYSTEM.CFG", testing::germanExampleConfiguration(), {.system = true});
  dos.AddDirectory("FOLDER.CFG");
  for (const char* tail :
       {"hidden.cfg", "system.cfg", "folder.cfg", "d:\\kalendix.cfg", "none\\k.cfg"}) {
    dos.SetCommandTail(tail);
    EXPECT_EQ(run(), 1) << tail;
  }
  // The runs share one DOS, so this single check at the end covers all five.
  EXPECT_FALSE(dos.FileBytes("C:\\BBS\\BULL\\TODAY.TXT").has_value());
}

TEST_F(KalendixRun, WildcardNameThatMatchesFailsToOpenWith64) {
  dos.AddFile("KALENDIX.CFG", testing::germanExampleConfiguration());
  // The pattern matches the file, so the run gets past the missing-file check and fails only when
  // it opens the name, with 64 instead of 1.
  dos.SetCommandTail("kalen*.cfg");
  EXPECT_EQ(run(), 64);
}

TEST_F(KalendixRun, ErrorScreenShowsTheNumberAndEndsWithIt) {
  // 1Ah is the DOS end-of-file mark: the text ends before a thirteenth value is found, which gives
  // error 62.
  EXPECT_EQ(runWith(testing::configurationWith(13, "\x1A")), 62);
  EXPECT_EQ(speaker.beeps, 1);
  expectFailureScreenHead(console,
                          "KALENDIX v1.0 \xFE Utility for the TriBBS Bulletin Board System.");
  EXPECT_EQ(console.RowText(20), padded(std::string(24, ' ') + "Es ist Fehler 62 aufgetreten ! "));
  // The text has 31 characters with its final blank, and that blank is coloured too: columns 25 to
  // 55.
  expectAttribute(console, 20, 25, 55, YELLOW);
  EXPECT_EQ(console.CursorRow(), 22);
}

TEST_F(KalendixRun, ErrorRowForNumberFive) {
  EXPECT_EQ(runWith(testing::configurationWith(3, "")), 5);
  EXPECT_EQ(textAt(console, 20, 25, 30), "Es ist Fehler 5 aufgetreten ! ");
}

// Line `number` (from 1) of a bulletin, without its line end.
std::string bulletinLine(const std::string& bulletin, int number) {
  std::size_t start = 0;
  // Each step moves past one CR LF pair. The bulletin must have at least `number` lines, since a
  // failed search is not noticed here.
  for (int line = 1; line < number; ++line) start = bulletin.find("\r\n", start) + 2;
  return bulletin.substr(start, bulletin.find("\r\n", start) - start);
}

TEST_F(KalendixRun, CompletionReportGerman) {
  ASSERT_EQ(runWith(testing::germanExampleConfiguration()), 0);
  EXPECT_EQ(speaker.beeps, 0);
  // One character short of the 80 columns, so the rule leaves the last column of its row blank.
  const std::string rule(79, '\xCD');
  const std::string fileLine = " File C:\\BBS\\BULL\\TODAY.TXT erstellt.";
  EXPECT_EQ(console.RowText(1), padded(rule));
  EXPECT_EQ(console.RowText(2), padded(" KALENDIX Version 1.0 "));
  EXPECT_EQ(console.RowText(3), padded(fileLine));
  EXPECT_EQ(console.RowText(4), padded(bulletinLine(bulletin(), 19)));  // the credit line
  EXPECT_EQ(console.RowText(5), padded(rule));
  expectAttribute(console, 1, 1, 79, YELLOW);
  // Column 22 is the blank that ends the German version text. The row comparison above cannot see
  // it, so its colour is the only trace.
  expectAttribute(console, 2, 1, 22, LIGHT_MAGENTA);
  expectAttribute(console, 3, 1, static_cast<int>(fileLine.size()), LIGHT_CYAN);
  expectAttribute(console, 4, 1, 75, LIGHT_MAGENTA);
  expectAttribute(console, 5, 1, 79, YELLOW);
  EXPECT_EQ(console.RowText(6), padded(""));
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CursorColumn(), 1);
}

// The bulletin written as BULL.TXT into the root directory.
std::string atTheRoot(const std::string& configuration) {
  // The folder becomes the bare root, whose own backslash stays in the configuration value.
  return testing::replaced(testing::replaced(configuration, "C:\\BBS\\BULL", "C:\\"), "TODAY.TXT",
                           "BULL.TXT");
}

TEST_F(KalendixRun, CompletionReportAtTheRootShowsTwoBackslashes) {
  ASSERT_EQ(runWith(atTheRoot(testing::germanExampleConfiguration())), 0);
  EXPECT_EQ(console.RowText(2), padded(" KALENDIX Version 1.0 "));
  EXPECT_EQ(console.RowText(3), padded(" File C:\\\\BULL.TXT erstellt."));
  EXPECT_EQ(dos.FileBytes("C:\\BULL.TXT").value_or("").size(), 768u);

  ASSERT_EQ(runWith(atTheRoot(testing::englishExampleConfiguration())), 0);
  EXPECT_EQ(console.RowText(2), padded(" KALENDIX Version 1.0"));
  EXPECT_EQ(console.RowText(3), padded(" File C:\\\\BULL.TXT created."));
}

TEST_F(KalendixRun, CompletionReportWrapsALongPath) {
  const std::string deep = "C:\\BBS\\BULL\\" + std::string(70, 'D');
  dos.AddDirectory(deep);
  ASSERT_EQ(runWith(testing::configurationWith(3, deep)), 0);
  const std::string fileLine = " File " + deep + "\\TODAY.TXT erstellt.";
  EXPECT_EQ(console.RowText(3), fileLine.substr(0, 80));
  EXPECT_EQ(console.RowText(4), padded(fileLine.substr(80)));
  expectAttribute(console, 4, 1, static_cast<int>(fileLine.size()) - 80, LIGHT_CYAN);
  EXPECT_EQ(console.RowText(5), padded(std::string(creditLine)));
}

}  // namespace
}  // namespace kalendix
