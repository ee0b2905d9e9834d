#pragma once
// The Linux backends of kalendix's DOS, console and speaker services.

#include <memory>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/speaker.h"

namespace platform {

// Drive C: is the host's root; the command tail is argv[1..] joined by single blanks.
std::unique_ptr<Dos> makeLinuxDos(int argc, char** argv);
// An ANSI terminal when standard output is one; otherwise the final screen as plain UTF-8 text.
std::unique_ptr<ConsoleDevice> makeConsoleDevice();
// A BEL when standard output is a terminal; the wait of eight ticks in every case (it sleeps).
std::unique_ptr<Speaker> makeSpeaker();

}  // namespace platform
