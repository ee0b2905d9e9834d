// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// bulletin-view's run: read the file, read its colour codes, write it in the form asked for.

#include "bulletin-view/command_line.h"

namespace bulletin_view {

// What the run knows: its options and whether standard output is a terminal.
struct ViewState {
  ViewOptions options;
  bool outputIsTerminal = false;
};

// The program's exit code: 0 when all was written; 1 with one line on standard error when the
// file could not be read (or is larger than 1 MiB) or standard output failed.
int RunView(const ViewState& state);

}  // namespace bulletin_view
