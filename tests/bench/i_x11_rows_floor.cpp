// SPDX-License-Identifier: GPL-2.0-or-later
// The least an X11 client can spend to keep a window like promoscreen's up to date: at each
// 70 Hz retrace it copies a cached row into as many rows as one frame of the intro changes
// (about a third of them, in bands that move) and has the server show them, flushes and reads
// its events. Where each of the picture's 200 rows shows on three window rows or more, it holds
// those 200 rows once and the server tiles each changed one down its window rows, as
// promoscreen does; else every window row is written and each band is one MIT-SHM put. No
// picture, no scaling, no SDL: measured beside promoscreen, it shows what any client of that
// window pays.
//   x11_rows_floor    (a 640x480 window; follows its size; killed to end)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr long FRAME_NANOSECONDS = 14'268'000;  // 70.086 Hz
constexpr int BANDS = 8;                        // the bars' and the scroller's bands of rows
constexpr int CHANGED_PER_1000_ROWS = 322;      // 156 of 480, 232 of 720, 378 of 1200
constexpr int PICTURE_ROWS = 200;

struct SharedImage {
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  std::vector<Pixmap> rowPixmaps;  // where rows repeat: each row as a pixmap, and a GC tiling it
  std::vector<GC> rowTiles;
};

void MakeRowTiles(Display* display, Window window, SharedImage& shared) {
  const auto depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));
  for (int row = 0; row < shared.image->height; ++row) {
    shared.rowPixmaps.push_back(XShmCreatePixmap(
        display, window,
        shared.image->data +
            static_cast<std::size_t>(row) * static_cast<std::size_t>(shared.image->bytes_per_line),
        &shared.segment, static_cast<unsigned>(shared.image->width), 1, depth));
    XGCValues values{};
    values.graphics_exposures = False;
    values.fill_style = FillTiled;
    values.tile = shared.rowPixmaps.back();
    shared.rowTiles.push_back(
        XCreateGC(display, window, GCGraphicsExposures | GCFillStyle | GCTile, &values));
  }
}

SharedImage MakeImage(Display* display, Window window, int width, int windowHeight) {
  const bool tiled = windowHeight >= 3 * PICTURE_ROWS;
  const int height = tiled ? PICTURE_ROWS : windowHeight;
  SharedImage shared;
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  const auto depth = static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display)));
  shared.image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &shared.segment,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
  const auto bytes = static_cast<std::size_t>(shared.image->bytes_per_line) * height;
  shared.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  shared.segment.shmaddr = shared.image->data =
      static_cast<char*>(shmat(shared.segment.shmid, nullptr, 0));
  shared.segment.readOnly = tiled ? False : True;
  XShmAttach(display, &shared.segment);
  XSync(display, False);
  shmctl(shared.segment.shmid, IPC_RMID, nullptr);
  if (tiled) MakeRowTiles(display, window, shared);
  return shared;
}

void DropImage(Display* display, SharedImage& shared) {
  if (!shared.image) return;
  for (GC tile : shared.rowTiles) XFreeGC(display, tile);
  for (Pixmap pixmap : shared.rowPixmaps) XFreePixmap(display, pixmap);
  XShmDetach(display, &shared.segment);
  XSync(display, False);
  shmdt(shared.segment.shmaddr);
  shared.image->data = nullptr;
  XDestroyImage(shared.image);
  shared.image = nullptr;
}

void NextRetrace(timespec& next) {
  next.tv_nsec += FRAME_NANOSECONDS;
  if (next.tv_nsec >= 1'000'000'000) {
    next.tv_nsec -= 1'000'000'000;
    ++next.tv_sec;
  }
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

// The frame's changed rows: a band of `rows` image rows from `first` on, put or tiled.
void ShowBand(Display* display, Window window, GC gc, const SharedImage& shared, int first,
              int rows, int windowHeight, bool reported) {
  const auto width = static_cast<unsigned>(shared.image->width);
  if (shared.rowTiles.empty()) {
    XShmPutImage(display, window, gc, shared.image, 0, first, 0, first, width,
                 static_cast<unsigned>(rows), reported);
    return;
  }
  const int times = windowHeight / PICTURE_ROWS;
  for (int row = first; row < first + rows; ++row)
    XFillRectangle(display, window, shared.rowTiles[static_cast<std::size_t>(row)], 0, row * times,
                   width, static_cast<unsigned>(times));
  if (reported)
    XShmPutImage(display, window, gc, shared.image, 0, first + rows - 1, 0,
                 (first + rows) * times - 1, width, 1, True);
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
  SharedImage shared = MakeImage(display, window, width, height);
  std::vector<char> row;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (long frame = 0;; ++frame) {
    NextRetrace(next);
    const int imageRows = shared.image->height;
    const int rows = imageRows * CHANGED_PER_1000_ROWS / 1000 / BANDS;
    row.assign(static_cast<std::size_t>(shared.image->bytes_per_line), static_cast<char>(frame));
    for (int band = 0; band < BANDS && rows > 0; ++band) {
      const int first =
          static_cast<int>((band * (imageRows / BANDS) + frame * 3) % (imageRows - rows));
      for (int y = first; y < first + rows; ++y)
        std::memcpy(shared.image->data + static_cast<std::size_t>(y) * row.size(), row.data(),
                    row.size());
      ShowBand(display, window, gc, shared, first, rows, height, band == BANDS - 1);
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
        shared = MakeImage(display, window, width, height);
      }
    }
  }
}
