// kalendix from start to end: every step in order, and the one place run-time errors end.
#include "bulletin/run_kalendix.h"

#include <new>

#include "bulletin/bulletin_file.h"
#include "bulletin/calendar.h"
#include "bulletin/configuration.h"
#include "bulletin/dos_names.h"
#include "bulletin/long_dates.h"
#include "bulletin/screens.h"

namespace kalendix {

namespace {

using platform::dos_error::OUT_OF_MEMORY;

// Runs ahead of the try block in runKalendix, so a screen shown for a later error starts from this
// cleared text screen.
void setUpConsole(platform::Console& console) {
  console.setTextMode();
  console.clearScreen();
  console.setColor(15, 0);  // bright white on black
}

// The number is stored before errorScreen runs, and the exit code is read back from the state
// afterwards, so errorNumber as the screen leaves it becomes the exit code.
void handleRunTimeError(KalendixState& state, KalendixPlatform& platform, int number) {
  state.errorNumber = number;
  errorScreen(state, platform);
  state.exitCode = state.errorNumber;
}

}  // namespace

int runKalendix(KalendixState& state, KalendixPlatform& platform) {
  setUpConsole(platform.console);
  try {
    state.configFileName = configFileNameFrom(platform.dos.commandTail());
    if (!platform.dos.findFirstOrdinaryFile(state.configFileName)) {
      missingConfigScreen(state, platform);
      return state.exitCode;
    }
    readConfiguration(state, platform.dos);
    readTodayDate(state, platform.dos);
    loadMonthTexts(state, platform.dos);
    // The counts build on each other: this step needs the date from readTodayDate and sets
    // newYearDayNumber, which computeDaysUntilEvent and computeDaysLeft subtract from.
    computeDayOfYear(state);
    computeDaysUntilEvent(state);
    buildGermanDateTexts(state, platform.dos);
    buildEnglishDateTexts(state, platform.dos);
    computeDaysLeft(state);
    // Must come before writeBulletin, which changes the drive and directory and then uses this
    // record to go back.
    recordStartDirectory(state, platform.dos);
    writeBulletin(state, platform.dos);
    completionReport(state, platform.console);
    state.exitCode = 0;
  } catch (const platform::RunTimeError& error) {
    handleRunTimeError(state, platform, error.number);
  } catch (const std::bad_alloc&) {
    handleRunTimeError(state, platform, OUT_OF_MEMORY);
  }
  return state.exitCode;
}

}  // namespace kalendix
