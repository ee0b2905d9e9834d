// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Checked writes to standard output and standard error, the same for every program.

#include <optional>
#include <span>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Writes all of `text` on standard output.
Status WriteStandardOutput(std::string_view text);

// Writes the program's whole standard output and closes it, so that a failure the system
// reports only at the close is not missed either.
Status WriteStandardOutputAndClose(std::string_view text);

// True when standard output is a terminal.
bool StandardOutputIsTerminal();

// True when standard input is a terminal.
bool StandardInputIsTerminal();

// True when standard error is a terminal.
bool StandardErrorIsTerminal();

// Writes all of `text` on standard error; false when it could not.
[[nodiscard]] bool TryWriteStandardError(std::string_view text);

// For reports: nothing can be reported when standard error fails.
void WriteStandardError(std::string_view text);

// "PROGRAM: WHY" and a line end on standard error, with the control characters of WHY (the
// names in it) escaped (platform/cp437/shown_text.h).
void WriteErrorLine(std::string_view program, std::string_view why);

// The whole output of a program that prints one text (--help, --version) and ends: its exit code,
// 0 when all of it was written, else 1 with "PROGRAM: standard output: REASON" on standard error.
int PrintAndEnd(std::string_view program, std::string_view text);

// When the command line is --help or --version alone: the text printed, and the exit code of
// PrintAndEnd.
std::optional<int> AnswerInformationAsked(std::string_view program, std::string_view help,
                                          std::span<const std::string_view> arguments);

// A command line that the program cannot run: "PROGRAM: WHY" (when there is a why) and the usage
// on standard error, and the usage exit code.
int UsageFailure(std::string_view program, std::string_view usage, std::string_view why = {});

}  // namespace platform
