// SPDX-License-Identifier: GPL-2.0-or-later
// The bulletin file: its 21 lines in German or English, written piece by piece in bulletinDir.
#include "kalendix/bulletin_file.h"

#include <initializer_list>
#include <string>

#include "kalendix/calendar.h"
#include "kalendix/dos_names.h"
#include "kalendix/kalendix_texts.h"
#include "kalendix/text_format.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos_path.h"

namespace kalendix {

namespace {

using platform::run_time_error_number::ILLEGAL_FUNCTION_CALL;
using platform::run_time_error_number::PATH_NOT_FOUND;
// Puts the bulletin together from texts and counts already held in KalendixState and sends it to
// DOS. writeBulletin takes three steps: it makes the bulletin's directory the current one, creates
// and fills the file there, and goes back. recordStartDirectory has to run before it, since the
// way back is read from startDirectory. The opening and closing lines are shared by both
// languages, and isEnglish picks the nine lines between them. Errors travel as exceptions, so a
// throw in one step skips the steps after it.
constexpr std::string_view LINE_END = "\r\n";

// The open bulletin: every piece goes to DOS with its own write, as soon as it is made.
struct BulletinOutput {
  platform::Dos& dos;
  platform::FileHandle handle;

  // Empty texts are skipped, so an unset field costs no DOS write.
  void piece(std::string_view bytes) {
    if (!bytes.empty()) dos.Write(handle, bytes);
  }
  // An empty list writes the line end alone, which gives a blank line. Temporary strings in a
  // caller's list live until its statement ends, so the views are still valid here.
  void line(std::initializer_list<std::string_view> pieces) {
    for (std::string_view bytes : pieces) piece(bytes);
    piece(LINE_END);
  }
};

// A letter 'c' becomes 'C' and selects drive 2, as A is 0. The current drive is read back
// afterwards, and one that did not change as asked ends in PATH_NOT_FOUND.
void selectDriveOf(platform::Dos& dos, char letter) {
  const char drive = platform::Cp437UpperCase(letter);
  if (drive < 'A' || drive > 'Z') throw platform::RunTimeError{PATH_NOT_FOUND};
  dos.SelectDrive(drive - 'A');
  if (dos.CurrentDrive() != drive - 'A') throw platform::RunTimeError{PATH_NOT_FOUND};
}

void enterBulletinDirectory(const KalendixState& state, platform::Dos& dos) {
  // This test has to come first, because front() on an empty string is undefined.
  if (state.bulletinDir.empty()) throw platform::RunTimeError{ILLEGAL_FUNCTION_CALL};
  selectDriveOf(dos, state.bulletinDir.front());
  if (platform::HasWildcard(state.bulletinDir)) throw platform::RunTimeError{PATH_NOT_FOUND};
  dos.ChangeDirectory(state.bulletinDir);
}

void returnToStartDirectory(const KalendixState& state, platform::Dos& dos) {
  // Without a recorded start directory there is nowhere to return to, and the run stays where it
  // is.
  if (state.startDirectory.empty()) return;
  selectDriveOf(dos, state.startDirectory.front());
  dos.ChangeDirectory(state.startDirectory);
}

std::string_view monthTextAt(const KalendixState& state) {
  // loadMonthTexts fills slots 1 to 12; any other index gives an empty text, which piece skips.
  const bool known = state.monthIndex >= 1 && state.monthIndex <= 12;
  return known ? std::string_view(state.monthTexts[static_cast<std::size_t>(state.monthIndex)])
               : std::string_view{};
}

void writeOpeningLines(const KalendixState& state, BulletinOutput& out) {
  out.line({state.openingLine});
  out.line({});
  out.line({state.ruleColor, ruleLine, state.headerColor});
}

void writeGermanLines(const KalendixState& state, BulletinOutput& out) {
  out.line({state.headerColor, " ", fieldText(state.headerTitle, 31),
            fieldText("Heute ist......", 36), state.dayText, "-", monthTextAt(state), "-",
            state.yearText, " ", state.ruleColor});
  // The closing bodyColor sets the colour for the text lines below, which bring none of their own.
  out.line({state.ruleColor, ruleLine, state.bodyColor});
  out.line({});
  out.line({});
  out.line(
      {"                     Heute ist ", state.germanWeekday, " der ", state.germanLongDate, "."});
  out.line({});
  // The words beside each number carry no spaces, so any gap has to come from numberText.
  out.line({"    Es ist der", numberText(state.dayOfYear), "Tag im Jahr. Es bleiben noch",
            numberText(state.daysLeft), "Tage bis zum Jahresende."});
  out.line({});
  out.line({"                        In", numberText(state.daysUntilEvent), "Tagen ist ",
            state.eventName, "."});
}

void writeEnglishLines(const KalendixState& state, BulletinOutput& out) {
  // The date here is MM-DD-YYYY from a fresh GetDate; the German header joins day, month and year
  // from the state, as in 24-12-2024.
  out.line({state.headerColor, " ", fieldText(state.headerTitle, 31),
            fieldText(" Today is.....", 36), dateTextOf(out.dos.GetDate()), " ", state.ruleColor});
  out.line({state.ruleColor, ruleLine, state.bodyColor});
  out.line({});
  out.line({});
  out.line({"                       Today is ", state.englishWeekday, " ", state.englishLongDate});
  out.line({});
  out.line({"                     Day of the year", numberText(state.dayOfYear),
            " -  Days to go:", numberText(state.daysLeft)});
  out.line({});
  out.line({"                       There are", numberText(state.daysUntilEvent), "days until ",
            state.eventName, "."});
}

void writeClosingLines(const KalendixState& state, BulletinOutput& out) {
  out.line({});
  out.line({});
  out.line({state.ruleColor, ruleLine, state.headerColor});
  out.line({state.footerLine});
  out.line({state.ruleColor, ruleLine, "@X08"});
  out.line({});
  out.line({creditLine});
  out.line({});
  // This goes out without a line end, after 20 lines that each have one.
  out.piece(state.closingText);
}

}  // namespace

std::string bulletinName(const KalendixState& state) {
  return state.bulletinDir + "\\" + state.bulletinFile;
}

bool isEnglish(std::string_view language) { return language == "E" || language == "e"; }

void recordStartDirectory(KalendixState& state, platform::Dos& dos) {
  const char driveLetter = static_cast<char>('A' + dos.CurrentDrive());
  state.startDirectory = std::string{driveLetter} + ":\\" + dos.CurrentDirectory();
}

void writeBulletinFile(const KalendixState& state, platform::Dos& dos) {
  requireFileName(state.bulletinFile);
  // The file is created by its bare name, so it lands in whatever directory is current;
  // enterBulletinDirectory must have run.
  BulletinOutput out{dos, dos.CreateFile(state.bulletinFile)};
  writeOpeningLines(state, out);
  if (isEnglish(state.language)) {
    writeEnglishLines(state, out);
  } else {
    writeGermanLines(state, out);
  }
  writeClosingLines(state, out);
  dos.Close(out.handle);
}

void writeBulletin(const KalendixState& state, platform::Dos& dos) {
  platform::Naming(state.bulletinDir, [&] { enterBulletinDirectory(state, dos); });
  platform::Naming(bulletinName(state), [&] { writeBulletinFile(state, dos); });
  platform::Naming(state.startDirectory, [&] { returnToStartDirectory(state, dos); });
}

}  // namespace kalendix
