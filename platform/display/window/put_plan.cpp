// SPDX-License-Identifier: GPL-2.0-or-later
// The rows, puts, tiles and bars that the X11 presenter sends, worked out.
#include "platform/display/window/put_plan.h"

namespace platform {

// Turns the scaler's row geometry into a RowLayout, changed image rows into puts, and a frame's
// puts into requests. LayOutRows makes the layout for one window size, and AddPuts reads it for
// each band. The caller's `puts` gathers over those calls, so a band can lengthen the run that the
// one before it left. RequestsOf wants the whole frame's list, since it takes the last element as
// the frame's end.
RowLayout LayOutRows(const WindowScaler& scaler, const Box& box) {
  RowLayout layout;
  layout.boxTop = box.y;
  layout.distinctOnly = scaler.RowsRepeat();
  layout.imageRows = layout.distinctOnly ? scaler.DistinctRowCount() : box.height;
  // OutputRowsOf adds the scaler's own box top, which must be 0 here: AddPuts adds boxTop later,
  // and the offset would count twice.
  if (layout.distinctOnly)
    for (int row = 0; row < scaler.DistinctRowCount(); ++row)
      layout.shownOn.push_back(scaler.OutputRowsOf(row));
  return layout;
}

std::vector<bool> RowsWorthTiles(std::span<const RowBand> shownOn) {
  std::vector<bool> worth;
  worth.reserve(shownOn.size());
  for (const RowBand& rows : shownOn) worth.push_back(rows.last - rows.first >= 2);
  return worth;
}

void AddPuts(std::vector<RowPut>& puts, RowBand rows, const RowLayout& layout) {
  if (!layout.distinctOnly) {
    puts.push_back({rows.first, layout.boxTop + rows.first, rows.last - rows.first, false});
    return;
  }
  for (int row = rows.first; row < rows.last; ++row) {
    const RowBand& box = layout.shownOn.at(static_cast<std::size_t>(row));
    const RowBand shownOn{layout.boxTop + box.first, layout.boxTop + box.last};
    const auto index = static_cast<std::size_t>(row);
    // `tiled` may be empty or shorter than `shownOn`; rows past its end are put, not tiled.
    if (index < layout.tiled.size() && layout.tiled[index]) {
      puts.push_back({row, shownOn.first, shownOn.last - shownOn.first, true});
      continue;
    }
    for (int y = shownOn.first; y < shownOn.last; ++y) {
      if (!puts.empty()) {
        RowPut& last = puts.back();
        // A run grows only when image row and window row both step by one. Row 0 shown on {0, 3}
        // becomes three puts, as its source does not advance. A tile one row high would pass both
        // sums, hence the test of `tiled`.
        if (!last.tiled && last.source + last.height == row && last.target + last.height == y) {
          ++last.height;
          continue;
        }
      }
      puts.push_back({row, y, 1, false});
    }
  }
}

std::vector<RowRequest> RequestsOf(std::span<const RowPut> puts) {
  std::vector<RowRequest> requests;
  for (std::size_t i = 0; i < puts.size(); ++i) {
    const RowPut& put = puts[i];
    const bool last = i + 1 == puts.size();
    if (!put.tiled) {
      requests.push_back({false, put.source, put.target, put.height, last});
      continue;
    }
    // A last tile on rows 4 to 6 becomes a fill of 4 and 5 and a put on 6; one of height 1 leaves
    // nothing to fill.
    const int tiledRows = put.height - (last ? 1 : 0);
    if (tiledRows > 0) requests.push_back({true, put.source, put.target, tiledRows, false});
    if (last) requests.push_back({false, put.source, put.target + put.height - 1, 1, true});
  }
  return requests;
}

std::vector<Box> LetterboxBars(int width, int height, const Box& box) {
  // The side bars span only the box's height, so no two bars overlap at the corners.
  const Box bars[] = {{0, 0, width, box.y},
                      {0, box.y + box.height, width, height - box.y - box.height},
                      {0, box.y, box.x, box.height},
                      {box.x + box.width, box.y, width - box.x - box.width, box.height}};
  std::vector<Box> shown;
  for (const Box& bar : bars)
    if (bar.width > 0 && bar.height > 0) shown.push_back(bar);
  return shown;
}

}  // namespace platform
