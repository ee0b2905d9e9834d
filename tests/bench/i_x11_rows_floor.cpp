// SPDX-License-Identifier: GPL-2.0-or-later
// The least an X11 client can spend to keep a window like promoscreen's up to date, doing the
// work that promoscreen does at every size, less its own: at each 70 Hz retrace, the source rows
// that a frame of the intro changes (the scroller's 16 and three moving bands of the bars', 64
// of 200) are found on the image's rows as promoscreen lays them out (the box's rows, or each
// distinct row once where rows repeat), a cached row is copied into each of those image rows,
// and the same requests are sent (puts in bands, or tiles where rows repeat), with the same
// layout code; then it flushes and reads its events. No picture, no scaling, no SDL: measured
// beside promoscreen, it shows what any client of that window pays.
//   x11_rows_floor    (a 640x480 window; follows its size; killed to end)
// clang-format off: before Xlib, whose Status macro would rename platform::Status
#include "platform/display/window/put_plan.h"
#include "platform/display/window_scaler.h"
// clang-format on
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <bitset>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr long FRAME_NANOSECONDS = 14'268'000;  // 70.086 Hz
constexpr int SCROLLER_FIRST_ROW = 165;
constexpr int BAND_ROWS = 16;
constexpr int MOVING_BANDS = 3;
constexpr int SOURCE_ROWS = platform::SCREEN_HEIGHT;

// The window's picture as promoscreen lays it out: a 4:3 box, an image of its rows or of its
// distinct rows, tiles where those repeat.
struct Layout {
  platform::Box box;
  platform::WindowScaler scaler;
  platform::RowLayout rows;
};

struct SharedImage {
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  std::vector<Pixmap> rowPixmaps;  // the rows worth a tile: a pixmap each, and a GC tiling it
  std::vector<GC> rowTiles;
};

void MakeRowTiles(Display* display, Window window, SharedImage& shared, Layout& layout) {
  const auto depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));
  std::vector<bool> worth = platform::RowsWorthTiles(layout.rows.shownOn);
  shared.rowPixmaps.assign(worth.size(), 0);
  shared.rowTiles.assign(worth.size(), nullptr);
  for (std::size_t row = 0; row < worth.size(); ++row) {
    if (!worth[row]) continue;
    shared.rowPixmaps[row] = XShmCreatePixmap(
        display, window,
        shared.image->data + row * static_cast<std::size_t>(shared.image->bytes_per_line),
        &shared.segment, static_cast<unsigned>(shared.image->width), 1, depth);
    XGCValues values{};
    values.graphics_exposures = False;
    values.fill_style = FillTiled;
    values.tile = shared.rowPixmaps[row];
    values.ts_x_origin = layout.box.x;
    shared.rowTiles[row] = XCreateGC(
        display, window, GCGraphicsExposures | GCFillStyle | GCTile | GCTileStipXOrigin, &values);
  }
  layout.rows.tiled = std::move(worth);
}

// Made in place: Xlib keeps a pointer to the segment's description.
void MakeImage(Display* display, Window window, Layout& layout, SharedImage& shared) {
  if (layout.box.width == 0 || layout.rows.imageRows == 0) return;
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  const auto depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));
  shared.image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &shared.segment,
                                 static_cast<unsigned>(layout.box.width),
                                 static_cast<unsigned>(layout.rows.imageRows));
  const auto bytes = static_cast<std::size_t>(shared.image->bytes_per_line) * layout.rows.imageRows;
  shared.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  shared.segment.shmaddr = shared.image->data =
      static_cast<char*>(shmat(shared.segment.shmid, nullptr, 0));
  shared.segment.readOnly = layout.rows.distinctOnly ? False : True;
  XShmAttach(display, &shared.segment);
  XSync(display, False);
  shmctl(shared.segment.shmid, IPC_RMID, nullptr);
  if (layout.rows.distinctOnly) MakeRowTiles(display, window, shared, layout);
}

void DropImage(Display* display, SharedImage& shared) {
  if (!shared.image) return;
  for (GC tile : shared.rowTiles)
    if (tile) XFreeGC(display, tile);
  for (Pixmap pixmap : shared.rowPixmaps)
    if (pixmap) XFreePixmap(display, pixmap);
  XShmDetach(display, &shared.segment);
  XSync(display, False);
  shmdt(shared.segment.shmaddr);
  shared.image->data = nullptr;
  XDestroyImage(shared.image);
  shared.image = nullptr;
  shared.rowTiles.clear();
  shared.rowPixmaps.clear();
}

void Fit(Layout& layout, int width, int height) {
  layout.box = platform::Letterbox(width, height);
  layout.scaler.Resize({0, 0, layout.box.width, layout.box.height},
                       platform::SharpFactor(layout.box.width, layout.box.height));
  layout.rows = platform::LayOutRows(layout.scaler, layout.box);
}

void NextRetrace(timespec& next) {
  next.tv_nsec += FRAME_NANOSECONDS;
  if (next.tv_nsec >= 1'000'000'000) {
    next.tv_nsec -= 1'000'000'000;
    ++next.tv_sec;
  }
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

// The source rows that frame `frame` changes: the scroller's, and the bars' bands moving down.
std::bitset<SOURCE_ROWS> ChangedSourceRows(long frame) {
  std::bitset<SOURCE_ROWS> changed;
  for (int row = 0; row < BAND_ROWS; ++row) changed.set(SCROLLER_FIRST_ROW + row);
  for (int band = 0; band < MOVING_BANDS; ++band) {
    const long first = (band * 53 + frame * 3) % (SCROLLER_FIRST_ROW - BAND_ROWS);
    for (int row = 0; row < BAND_ROWS; ++row) changed.set(static_cast<std::size_t>(first + row));
  }
  return changed;
}

// The image rows that show the changed source rows, each written with `row`, as bands.
std::vector<platform::RowBand> WriteChangedRows(const Layout& layout, const SharedImage& shared,
                                                const std::bitset<SOURCE_ROWS>& changed,
                                                const std::vector<char>& row) {
  std::vector<platform::RowBand> bands;
  const auto write = [&](int imageRow) {
    std::memcpy(shared.image->data + static_cast<std::size_t>(imageRow) * row.size(), row.data(),
                row.size());
  };
  for (int distinct = 0; distinct < layout.scaler.DistinctRowCount(); ++distinct) {
    const platform::AxisSample& sample = layout.scaler.SourceRowsOf(distinct);
    if (!changed[sample.first] && !changed[sample.second]) continue;
    platform::RowBand rows{distinct, distinct + 1};
    if (!layout.rows.distinctOnly) {
      const platform::RowBand shown = layout.scaler.OutputRowsOf(distinct);
      rows = {shown.first - layout.box.y, shown.last - layout.box.y};
    }
    for (int imageRow = rows.first; imageRow < rows.last; ++imageRow) write(imageRow);
    if (!bands.empty() && bands.back().last == rows.first)
      bands.back().last = rows.last;
    else
      bands.push_back(rows);
  }
  return bands;
}

void SendPuts(Display* display, Window window, GC gc, const Layout& layout,
              const SharedImage& shared, const std::vector<platform::RowBand>& bands) {
  std::vector<platform::RowPut> puts;
  for (const platform::RowBand& band : bands) platform::AddPuts(puts, band, layout.rows);
  const auto width = static_cast<unsigned>(layout.box.width);
  for (const platform::RowRequest& request : platform::RequestsOf(puts)) {
    if (request.fill)
      XFillRectangle(display, window, shared.rowTiles[static_cast<std::size_t>(request.source)],
                     layout.box.x, request.target, width, static_cast<unsigned>(request.height));
    else
      XShmPutImage(display, window, gc, shared.image, 0, request.source, layout.box.x,
                   request.target, width, static_cast<unsigned>(request.height),
                   request.reported ? True : False);
  }
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "x11_rows_floor: needs an X display with MIT-SHM\n");
    return 1;
  }
  int width = 640, height = 480;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display, window, StructureNotifyMask | KeyPressMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  Layout layout;
  Fit(layout, width, height);
  SharedImage shared;
  MakeImage(display, window, layout, shared);
  std::vector<char> row;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (long frame = 0;; ++frame) {
    NextRetrace(next);
    if (shared.image) {
      row.assign(static_cast<std::size_t>(shared.image->bytes_per_line), static_cast<char>(frame));
      SendPuts(display, window, gc, layout, shared,
               WriteChangedRows(layout, shared, ChangedSourceRows(frame), row));
    }
    XFlush(display);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress) return 0;
      if (event.type == ConfigureNotify &&
          (event.xconfigure.width != width || event.xconfigure.height != height)) {
        DropImage(display, shared);
        width = event.xconfigure.width;
        height = event.xconfigure.height;
        Fit(layout, width, height);
        MakeImage(display, window, layout, shared);
      }
    }
  }
}
