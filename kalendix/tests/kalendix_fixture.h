// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A kalendix run on the in-memory DOS with a silent console device and speaker.

#include <gtest/gtest.h>

#include <string>

#include "kalendix/kalendix_state.h"
#include "kalendix/run_kalendix.h"
#include "kalendix/tests/example_configurations.h"
#include "platform/console/console.h"
#include "platform/console/headless_console.h"
#include "platform/dos/memory_dos.h"
#include "platform/speaker/headless_speaker.h"

namespace kalendix::testing {

class KalendixRun : public ::testing::Test {
 protected:
  KalendixRun() {
    dos.SetDate(MONDAY_5_JANUARY_1998);
    dos.AddDirectory("C:\\BBS\\BULL");
    dos.AddDirectory("C:\\HOME\\SYSOP");
    dos.ChangeDirectory("C:\\HOME\\SYSOP");
  }

  // Puts the configuration into the current directory as KALENDIX.CFG and runs the program.
  int runWith(const std::string& configuration) {
    dos.AddFile("KALENDIX.CFG", configuration);
    return run();
  }
  int run() { return runKalendix(state, kalendixPlatform); }

  std::string bulletin() { return dos.FileBytes("C:\\BBS\\BULL\\TODAY.TXT").value_or("<missing>"); }
  std::string row(int number) const { return console.RowText(number); }

  platform::MemoryDos dos;
  platform::HeadlessConsoleDevice device;
  platform::Console console{device};
  platform::SilentSpeaker speaker;
  KalendixState state;
  KalendixPlatform kalendixPlatform{dos, console, speaker};
};

}  // namespace kalendix::testing
