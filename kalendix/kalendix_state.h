// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every program-wide value of kalendix, in one plain struct, and the platform services it uses.
// The steps read and fill these fields in the order of the run sequence.

#include <array>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/speaker/speaker.h"

namespace kalendix {

// The line-end bytes met in the configuration file, as far as it was read.
struct LineEndsSeen {
  bool carriageReturn = false;
  bool lineFeed = false;
};

struct KalendixState {
  // Run sequence
  std::string configFileName;
  std::string configFileSpelling;  // the same name as typed, before it was upper-cased
  std::string startDirectory;
  int errorNumber = 0;
  std::string errorSubject;     // the DOS name of the file or directory that the error concerns
  std::string errorSystemText;  // the host's words for the failure, when it came from the host
  std::string errorCause;       // what was wrong with the subject, when that is known
  std::string errorHostName;    // the subject as the host spells it on disk, when it is there
  std::string errorRunAs;       // the account whose subject the run may use only as that user
  std::string configHostName;   // the configuration as the host spells it, for that hint
  std::string previewOption;    // --preview or --preview=YYYY-MM-DD as given; empty in a run
  int exitCode = 0;
  LineEndsSeen configurationLineEnds;

  // The thirteen configuration values, in file order
  std::string headerTitle;
  std::string reservedLine;
  std::string bulletinDir;
  std::string bulletinFile;
  std::string language;
  std::string eventDate;
  std::string eventName;
  std::string openingLine;
  std::string footerLine;
  std::string closingText;
  std::string ruleColor;
  std::string headerColor;
  std::string bodyColor;

  // Calendar values
  std::string dateText;  // MM-DD-YYYY
  std::string dayText;   // DD
  std::string yearText;  // YYYY
  int todayMonth = 0;
  int todayDay = 0;
  int todayYear = 0;
  std::array<std::string, 13> monthTexts{};  // indexes 1-12 are used
  int monthIndex = 0;
  int newYearDayNumber = 0;
  int todayDayNumber = 0;
  int dayOfYear = 0;
  int daysLeft = 0;
  int eventDay = 0;
  int eventMonth = 0;
  int eventDayNumber = 0;
  int eventDayOfYear = 0;
  int daysUntilEvent = 0;

  // Long date texts
  std::string germanWeekday;
  std::string germanLongDate;
  std::string englishWeekday;
  std::string englishLongDate;
};

struct KalendixPlatform {
  platform::Dos& dos;
  platform::Console& console;
  platform::Speaker& speaker;
};

}  // namespace kalendix
