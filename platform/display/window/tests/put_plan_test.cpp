// SPDX-License-Identifier: GPL-2.0-or-later
// The X11 presenter's plan: bands of the box's rows, distinct rows put once per run or tiled,
// the requests that end a frame with a reported put, and the bars around the box.
#include "platform/display/window/put_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Checks the plan's arithmetic with plain values and no X server. Hand-made layouts go through
// AddPuts, hand-made puts through RequestsOf and window sizes through LetterboxBars, each compared
// with lists written out here. The last test takes its layout from a real WindowScaler instead,
// and checks what must hold between the two rather than fixed numbers.
constexpr bool TILED = true, PUT = false;

// The number of image rows follows from `shownOn`, so the two cannot disagree; an empty `tiled`
// means that every row is put.
RowLayout DistinctRows(int boxTop, std::vector<RowBand> shownOn, std::vector<bool> tiled) {
  RowLayout layout;
  layout.boxTop = boxTop;
  layout.distinctOnly = true;
  layout.imageRows = static_cast<int>(shownOn.size());
  layout.shownOn = std::move(shownOn);
  layout.tiled = std::move(tiled);
  return layout;
}

TEST(PutPlan, TheBoxRowsGoInOnePutABand) {
  RowLayout layout;
  layout.boxTop = 50;
  layout.imageRows = 600;
  std::vector<RowPut> puts;
  // With distinctOnly left false, `shownOn` is not read and each band is one put: {20, 25} starts
  // at window row 50 + 20 = 70 and is 25 - 20 = 5 high.
  for (const RowBand band : {RowBand{0, 10}, RowBand{20, 25}}) AddPuts(puts, band, layout);
  EXPECT_EQ(puts, (std::vector<RowPut>{{0, 50, 10, PUT}, {20, 70, 5, PUT}}));
}

TEST(PutPlan, DistinctRowsArePutOncePerRunOrTiled) {
  struct Case {
    const char* name;
    RowLayout layout;
    std::vector<RowBand> bands;
    std::vector<RowPut> puts;
  };
  // In the last case the box starts at window row 10. Rows 0 and 1 join on 10 and 11, row 2 is a
  // tile on 12 to 14, row 3 starts a new put on 15, and row 4 is a tile on 16 to 18.
  const Case cases[] = {
      {"rows that follow on in image and window go in one put",
       DistinctRows(10, {{0, 1}, {1, 2}, {2, 3}}, {}),
       {{0, 3}},
       {{0, 10, 3, PUT}}},
      {"across the bands of one frame too",
       DistinctRows(10, {{0, 1}, {1, 2}, {2, 3}}, {}),
       {{0, 1}, {1, 3}},
       {{0, 10, 3, PUT}}},
      {"a gap in the bands starts a new put",
       DistinctRows(0, {{0, 1}, {1, 2}, {2, 3}}, {}),
       {{0, 1}, {2, 3}},
       {{0, 0, 1, PUT}, {2, 2, 1, PUT}}},
      {"a repeated row without a tile is put on each of its rows",
       DistinctRows(0, {{0, 3}}, {}),
       {{0, 1}},
       {{0, 0, 1, PUT}, {0, 1, 1, PUT}, {0, 2, 1, PUT}}},
      {"tiled rows take one put each and break the runs",
       DistinctRows(10, {{0, 1}, {1, 2}, {2, 5}, {5, 6}, {6, 9}},
                    {false, false, true, false, true}),
       {{0, 5}},
       {{0, 10, 2, PUT}, {2, 12, 3, TILED}, {3, 15, 1, PUT}, {4, 16, 3, TILED}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One list serves all bands of a case, as in a frame; a list for each band would keep {0, 1}
    // and {1, 3} from joining into one put.
    std::vector<RowPut> puts;
    for (const RowBand& band : c.bands) AddPuts(puts, band, c.layout);
    EXPECT_EQ(puts, c.puts);
  }
}

TEST(PutPlan, AFrameEndsWithAReportedPut) {
  struct Case {
    const char* name;
    std::vector<RowPut> puts;
    std::vector<RowRequest> requests;
  };
  // Only the final put is split. In the third case the tile on rows 1 to 3 stays one fill, while
  // the last, on 4 to 6, gives a fill of two rows and a reported put of source row 2 on row 6.
  const Case cases[] = {
      {"nothing changed", {}, {}},
      {"the last put is reported",
       {{0, 0, 4, PUT}, {9, 9, 2, PUT}},
       {{false, 0, 0, 4, false}, {false, 9, 9, 2, true}}},
      {"a tiled last row ends with its bottom row put",
       {{0, 0, 1, PUT}, {1, 1, 3, TILED}, {2, 4, 3, TILED}},
       {{false, 0, 0, 1, false},
        {true, 1, 1, 3, false},
        {true, 2, 4, 2, false},
        {false, 2, 6, 1, true}}},
      {"a tiled last row of one window row is only put",
       {{5, 7, 1, TILED}},
       {{false, 5, 7, 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RequestsOf(c.puts), c.requests);
  }
}

TEST(PutPlan, BarsFillTheWindowAroundTheBox) {
  struct Case {
    int width, height;
    Box box;
    std::vector<Box> bars;
  };
  // The boxes are given by hand, so that one case can have uneven margins: in 801x603 the bar
  // below is 603 - 1 - 600 = 2 high, the right one is 1 wide, and the left one has no width and is
  // dropped.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}, {}},
      {1000, 600, {100, 0, 800, 600}, {{0, 0, 100, 600}, {900, 0, 100, 600}}},
      {800, 800, {0, 100, 800, 600}, {{0, 0, 800, 100}, {0, 700, 800, 100}}},
      {801, 603, {0, 1, 800, 600}, {{0, 0, 801, 1}, {0, 601, 801, 2}, {800, 1, 1, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::vector<Box> bars = LetterboxBars(c.width, c.height, c.box);
    // Stops the test on a different count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(bars.size(), c.bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(bars[i].x, c.bars[i].x) << i;
      EXPECT_EQ(bars[i].y, c.bars[i].y) << i;
      EXPECT_EQ(bars[i].width, c.bars[i].width) << i;
      EXPECT_EQ(bars[i].height, c.bars[i].height) << i;
    }
  }
}

// A layout from a real scaler: the image holds every box row until rows repeat three times
// over, then the distinct rows, whose window rows cover the box top to bottom.
TEST(PutPlan, LayoutFollowsTheScaler) {
  int distinctLayouts = 0;
  for (const auto& [width, height] : {std::pair{320, 200}, {640, 480}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Box box = Letterbox(width, height);
    WindowScaler scaler;
    // The scaler gets the box's size but row 0 as its top, which keeps `shownOn` relative to the
    // box, as LayOutRows needs.
    scaler.Resize({0, 0, box.width, box.height}, SharpFactor(box.width, box.height));
    const RowLayout layout = LayOutRows(scaler, box);
    EXPECT_EQ(layout.boxTop, box.y);
    EXPECT_EQ(layout.distinctOnly, scaler.RowsRepeat());
    EXPECT_TRUE(layout.tiled.empty());
    if (!layout.distinctOnly) {
      EXPECT_EQ(layout.imageRows, box.height);
      EXPECT_TRUE(layout.shownOn.empty());
      continue;
    }
    // Counts the sizes that reach the checks below; without the final check on it, the test would
    // pass even if every size took the `continue` above.
    ++distinctLayouts;
    EXPECT_EQ(layout.imageRows, static_cast<int>(layout.shownOn.size()));
    // Each band must start where the one before ended and hold at least one row, so starting at 0
    // and ending at the box's height proves that there are no gaps or overlaps.
    int next = 0;
    for (const RowBand& rows : layout.shownOn) {
      EXPECT_EQ(rows.first, next);
      EXPECT_GT(rows.last, rows.first);
      next = rows.last;
    }
    EXPECT_EQ(next, box.height);
    const std::vector<bool> worth = RowsWorthTiles(layout.shownOn);
    ASSERT_EQ(worth.size(), layout.shownOn.size());
    for (std::size_t row = 0; row < worth.size(); ++row)
      EXPECT_EQ(worth[row], layout.shownOn[row].last - layout.shownOn[row].first >= 2) << row;
  }
  EXPECT_GT(distinctLayouts, 0);
}

}  // namespace
}  // namespace platform
