// SPDX-License-Identifier: GPL-2.0-or-later
// kalendix's run sequence, and the one place where its run-time errors end.
#include "kalendix/run_kalendix.h"

#include <new>
#include <stdexcept>

#include "kalendix/bulletin_file.h"
#include "kalendix/calendar.h"
#include "kalendix/configuration.h"
#include "kalendix/dos_names.h"
#include "kalendix/long_dates.h"
#include "kalendix/screens.h"
#include "platform/cp437/cp437.h"

namespace kalendix {

namespace {

using platform::run_time_error_number::OUT_OF_MEMORY;

// Runs the program from a cleared console to an exit code, with KalendixState carrying the results
// from step to step. runKalendix settles the configuration's name, reads the values, works out the
// dates, writes the bulletin and reports it. A run-time error or a lack of memory in any of these
// steps skips the rest and ends in handleRunTimeError, which records the error, shows the error
// screen and sets the exit code.
void setUpConsole(platform::Console& console) {
  console.SetTextMode();
  console.ClearScreen();
  console.SetColour(15, 0);  // bright white on black
}

// The host's spelling of a DOS name the run used; the configuration's as it was typed.
std::string hostNameOf(const KalendixState& state, platform::Dos& dos, const std::string& name) {
  // An error carries the upper-cased name, which may differ from the file on the host, so
  // KALENDIX.CFG is looked up as kalendix.cfg if it was typed that way.
  const bool typed = name == state.configFileName && !state.configFileSpelling.empty();
  return dos.HostNameOf(typed ? state.configFileSpelling : name);
}

void handleRunTimeError(KalendixState& state, KalendixPlatform& platform,
                        const platform::RunTimeError& error) {
  // The number has to be stored before errorScreen, which prints it from the state; it then
  // becomes the exit code, so error 62 ends the run with 62.
  state.errorNumber = error.number;
  state.errorSubject = error.subject;
  state.errorSystemText = error.systemText;
  state.errorCause = error.cause;
  if (!error.subject.empty()) state.errorHostName = hostNameOf(state, platform.dos, error.subject);
  state.errorRunAs = error.runAs;
  if (!error.runAs.empty())
    state.configHostName = hostNameOf(state, platform.dos, state.configFileName);
  errorScreen(state, platform);
  state.exitCode = state.errorNumber;
}

}  // namespace

int runKalendix(KalendixState& state, KalendixPlatform& platform) {
  setUpConsole(platform.console);
  try {
    state.configFileSpelling = configFileSpellingFrom(platform.dos.CommandTail());
    state.configFileName = platform::Cp437UpperCased(state.configFileSpelling);
    const bool found = platform::Naming(state.configFileName, [&] {
      return platform.dos.FindFirstOrdinaryFile(state.configFileSpelling);
    });
    // errorNumber stays 0 on this path while the exit code becomes 1, and failureNotice tells a
    // missing configuration from other failures by that pair.
    if (!found) {
      missingConfigScreen(state, platform);
      return state.exitCode;
    }
    readConfiguration(state, platform.dos);
    readTodayDate(state, platform.dos);
    loadMonthTexts(state, platform.dos);
    computeDayOfYear(state);
    computeDaysUntilEvent(state);
    buildGermanDateTexts(state, platform.dos);
    buildEnglishDateTexts(state, platform.dos);
    computeDaysLeft(state);
    recordStartDirectory(state, platform.dos);
    writeBulletin(state, platform.dos);
    // Comes after writeBulletin, so the screen names the file as created only once that step has
    // returned without an error.
    completionReport(state, platform.console);
    state.exitCode = 0;
  } catch (const platform::RunTimeError& error) {
    handleRunTimeError(state, platform, error);
  } catch (const std::bad_alloc&) {
    handleRunTimeError(state, platform, platform::RunTimeError{OUT_OF_MEMORY});
  } catch (const std::length_error&) {  // a text longer than memory can hold
    handleRunTimeError(state, platform, platform::RunTimeError{OUT_OF_MEMORY});
  }
  return state.exitCode;
}

}  // namespace kalendix
