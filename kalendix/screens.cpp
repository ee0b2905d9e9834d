// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's console screens: the missing-configuration and error screens, and the report.
#include "kalendix/screens.h"

#include <array>
#include <string_view>

#include "kalendix/bulletin_file.h"
#include "kalendix/kalendix_texts.h"
#include "kalendix/text_format.h"

namespace kalendix {

namespace {

// Draws the three console screens that a run can end with. Both failure screens begin with
// failureScreenHead, which clears, beeps, writes the title and notice and draws the large banner;
// each then adds its own message below. completionReport shares only the line writer with them and
// picks its wording by the configured language.
enum Colour {
  BLACK = 0,
  CYAN = 3,
  LIGHT_CYAN = 11,
  LIGHT_MAGENTA = 13,
  YELLOW = 14,
  // Light red is 12, and 16 more makes it blink.
  BLINKING_LIGHT_RED = 28,
};

struct BannerRow {
  int row;
  int column;
  std::string_view text;
};

// The top and bottom rows start one column further left than the others because their letters are
// drawn wider.
constexpr std::array<BannerRow, 7> ERROR_BANNER = {{
    {8, 18, " ####### ######  ######   #####  ######     ## "},
    {9, 19, " ##   #  ##  ##  ##  ## ##   ##  ##  ##    ## "},
    {10, 19, " ##      ##  ##  ##  ## ##   ##  ##  ##    ## "},
    {11, 19, " ####    #####   #####  ##   ##  #####     ## "},
    {12, 19, " ##      ####    ####   ##   ##  ####      ## "},
    {13, 19, " ##   #  ## ##   ## ##  ##   ##  ## ##        "},
    {14, 18, " ####### ###  ## ###  ##  #####  ###  ##    ## "},
}};

// The blank after \xFE is needed: a hex escape takes in every hex digit that follows, and the B of
// Bulletin is one.
constexpr std::string_view MISSING_CONFIG_TITLE =
    "KALENDIX v1.0 \xFE Bulletin utility for TriBBS Bulletin Board Systems.";
constexpr std::string_view ERROR_TITLE =
    "KALENDIX v1.0 \xFE Utility for the TriBBS Bulletin Board System.";

void writeLine(platform::Console& console, std::string_view text) {
  console.Write(text);
  console.LineEnd();
}

// Clear, beep, then the title and the notice line in cyan.
void failureScreenHead(KalendixPlatform& platform, std::string_view title) {
  platform.console.ClearScreen();
  platform.speaker.Beep();
  platform.console.SetColour(CYAN, BLACK);
  writeLine(platform.console, title);
  writeLine(platform.console, noticeLine);
  errorBanner(platform.console);
}

}  // namespace

void errorBanner(platform::Console& console) {
  // Changes the foreground alone, so the banner keeps the background that the caller set.
  console.SetForeground(BLINKING_LIGHT_RED);
  for (const BannerRow& row : ERROR_BANNER) {
    console.Locate(row.row, row.column);
    writeLine(console, row.text);
  }
  // The last banner row is 14 and its line end leads to row 15; five more reach row 20, where the
  // message belongs. errorScreen writes there without a Locate of its own, so a change to the
  // banner's height or to this count moves its text.
  for (int line = 0; line < 5; ++line) console.LineEnd();
  console.SetColour(YELLOW, BLACK);
}

void missingConfigScreen(KalendixState& state, KalendixPlatform& platform) {
  failureScreenHead(platform, MISSING_CONFIG_TITLE);
  platform.console.Locate(20, 22);
  platform.console.Write("Configurations file ");
  platform.console.Write(state.configFileName);
  platform.console.Write(" not found!");
  platform.console.LineEnd();
  platform.console.LineEnd();
  // This screen sets the exit code itself, whereas errorScreen takes a const state and leaves that
  // to its caller.
  state.exitCode = 1;
}

void errorScreen(const KalendixState& state, KalendixPlatform& platform) {
  failureScreenHead(platform, ERROR_TITLE);
  platform.console.Write("                        Es ist Fehler");
  // The texts on either side have no blank next to the number, so any spacing there comes from
  // numberText.
  platform.console.Write(numberText(state.errorNumber));
  platform.console.Write("aufgetreten ! ");
  platform.console.LineEnd();
  platform.console.LineEnd();
}

void completionReport(const KalendixState& state, platform::Console& console) {
  // There are just two wordings: a language that isEnglish does not accept gets the German one.
  const bool english = isEnglish(state.language);
  console.ClearScreen();
  console.SetColour(YELLOW, BLACK);
  writeLine(console, ruleLine);
  console.SetColour(LIGHT_MAGENTA, BLACK);
  writeLine(console, english ? " KALENDIX Version 1.0" : " KALENDIX Version 1.0 ");
  console.SetColour(LIGHT_CYAN, BLACK);
  console.Write(" File ");
  console.Write(bulletinName(state));
  writeLine(console, english ? " created." : " erstellt.");
  console.SetColour(LIGHT_MAGENTA, BLACK);
  writeLine(console, creditLine);
  console.SetColour(YELLOW, BLACK);
  writeLine(console, ruleLine);
  console.LineEnd();
}

}  // namespace kalendix
