#pragma once
// The Linux backends of kalendix's DOS, console and speaker services.

#include <memory>
#include <string_view>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/speaker.h"

namespace platform {

// kalendix's process-wide signal settings, made once at the start of main: SIGXFSZ ignored
// (a file-size limit fails the write instead of ending the run), SIGPIPE ignored (a closed
// pipe loses the text), and when standard output is a terminal, SIGINT, SIGTERM, SIGHUP and
// SIGQUIT give it back its normal attributes before they end the program.
void setUpKalendixSignals();

// Drive C: is the host's root; the command tail is argv[1..] joined by single blanks.
std::unique_ptr<Dos> makeLinuxDos(int argc, char** argv);
// An ANSI terminal when standard output is one; otherwise the final screen as plain UTF-8 text
// (on standard error after a failure). A failure's notice follows on standard error.
std::unique_ptr<ConsoleDevice> makeConsoleDevice();
// A BEL when standard output is a terminal; the wait of eight ticks in every case (it sleeps).
std::unique_ptr<Speaker> makeSpeaker();
// All of `text` on standard output; false when it could not be written.
bool printOnStandardOutput(std::string_view text);

}  // namespace platform
