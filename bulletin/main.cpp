// kalendix: writes today's calendar bulletin for the board and reports on the console.

#include "bulletin/run_kalendix.h"
#include "platform/dos/i_linux_dos.h"
#include "platform/console/i_terminal.h"
#include "platform/speaker/i_speaker.h"

int main(int argc, char** argv) {
  auto dos = platform::makeLinuxDos(argc, argv);
  auto device = platform::makeConsoleDevice();
  auto speaker = platform::makeSpeaker();
  platform::Console console(*device);
  kalendix::KalendixState state;
  kalendix::KalendixPlatform kalendixPlatform{*dos, console, *speaker};
  const int exitCode = kalendix::runKalendix(state, kalendixPlatform);
  console.finish();
  return exitCode;
}
