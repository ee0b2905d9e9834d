// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The X11 presenter's arithmetic, apart from Xlib: which image rows go to which window rows, in
// as few requests as the rows allow (bands of the box's rows, or each distinct row held once and
// tiled down the window rows that show it), and the black bars around the 4:3 box.

#include <span>
#include <vector>

#include "platform/display/window_scaler.h"

namespace platform {

// How the image's rows show in the window, worked out when the window takes a new size.
struct RowLayout {
  int boxTop = 0;             // the window row of the box's first row
  bool distinctOnly = false;  // the image holds each distinct row once, else the box's rows
  int imageRows = 0;
  // With distinctOnly: the box rows that show distinct row i, and whether it is tiled there by
  // the server (from a pixmap of its own) rather than put on each of them.
  std::vector<RowBand> shownOn;
  std::vector<bool> tiled;
};

// The layout for a box that `scaler` draws into from its row 0: distinct rows once they repeat
// (WindowScaler::RowsRepeat), none tiled until the tiles are made.
RowLayout LayOutRows(const WindowScaler& scaler, const Box& box);

// The distinct rows worth a tile of their own: those shown on two window rows or more.
std::vector<bool> RowsWorthTiles(std::span<const RowBand> shownOn);

// Image row `source` and the `height` - 1 after it put on window rows `target` on, or (`tiled`)
// those window rows filled with the tile of image row `source`.
struct RowPut {
  int source, target, height;
  bool tiled;
  friend bool operator==(const RowPut&, const RowPut&) = default;
};

// The puts of the window rows that show image rows `rows`, added to `puts`: one for a band of
// the box's rows; for distinct rows, one a tiled row, and otherwise one for each run of rows that
// follow on in both the image and the window.
void AddPuts(std::vector<RowPut>& puts, RowBand rows, const RowLayout& layout);

// One request to the server: image rows put (`fill` false), or window rows filled with the tile
// of image row `source`; `reported` asks the server to say when it is done.
struct RowRequest {
  bool fill;
  int source, target, height;
  bool reported;
  friend bool operator==(const RowRequest&, const RowRequest&) = default;
};

// The requests of a frame's puts. The last is a put whose completion the server reports: a tiled
// last row ends with its bottom window row put.
std::vector<RowRequest> RequestsOf(std::span<const RowPut> puts);

// The black bars around `box` in a width x height window: above, below, left and right, those
// without area left out.
std::vector<Box> LetterboxBars(int width, int height, const Box& box);

}  // namespace platform
