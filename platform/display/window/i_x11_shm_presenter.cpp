// SPDX-License-Identifier: GPL-2.0-or-later
// X11 shared-memory pixels for the SDL window, from a segment only this user may open: the
// box's rows put in bands, or, where rows repeat, each distinct row held once and tiled by the
// server down the window rows that show it; deep-colour pixels without shared memory go in the
// requests. A frame's last put reports when it is done, so no frame waits for the server.
#include "platform/display/window/i_x11_shm_presenter.h"

// Xlib's headers define macros such as Status and None: they come after every header of ours.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Shared memory only reaches a server on this machine.
bool IsLocal(Display* display) {
  const char* name = DisplayString(display);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// How the scaled picture becomes the window's pixels: drawn straight into them where red, green
// and blue take one whole byte each, else drawn beside them and converted.
struct WindowPixels {
  PixelLayout layout;
  std::optional<MaskedPixels> masked;
};

std::optional<WindowPixels> PixelsOf(const Visual& visual, int depth) {
  // SDL gives a DirectColor window a colormap of straight ramps: it shows pixels as TrueColor.
  if (visual.c_class != TrueColor && visual.c_class != DirectColor) return std::nullopt;
  const auto red = static_cast<std::uint32_t>(visual.red_mask),
             green = static_cast<std::uint32_t>(visual.green_mask),
             blue = static_cast<std::uint32_t>(visual.blue_mask);
  const std::uint32_t alwaysSet = depth == 32 ? ~(red | green | blue) : 0u;
  if (const auto layout = WholeByteLayout(red, green, blue, alwaysSet))
    return WindowPixels{*layout, std::nullopt};
  if (auto masked = MaskedPixels::FromMasks(red, green, blue, alwaysSet))
    return WindowPixels{PixelLayout{}, std::move(masked)};
  return std::nullopt;
}

bool requestRefused = false;

int NoteRequestRefused(Display*, XErrorEvent*) {
  requestRefused = true;
  return 0;
}

// Whether the server carried out what `send` asked of it, errors noted rather than fatal.
template <typename Requests>
bool CarriedOut(Display* display, Requests send) {
  requestRefused = false;
  auto* previous = XSetErrorHandler(NoteRequestRefused);
  const bool sent = send();
  XSync(display, False);
  XSetErrorHandler(previous);
  return sent && !requestRefused;
}

}  // namespace

struct X11ShmPresenter::Connection {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  WindowPixels pixels;
  std::vector<std::uint32_t> unconverted;  // the scaled rows before conversion, when converted
  GC gc = nullptr;
  bool shared = true;        // the image in shared memory, else sent in the requests
  bool tiles = false;        // the server may also take rows of the shared image as its own pixmaps
  int completionEvent = -1;  // the event type that reports a shared put done, with shared memory
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  std::vector<char> ownPixels;  // the image's pixels when not shared
  unsigned long lastPut = 0;    // the request that last reads the shared image, until it is read
  // For each distinct row shown on several window rows: the row of the shared image as a
  // one-row pixmap of the server's, and a GC that tiles with it (none for the others).
  std::vector<Pixmap> rowPixmaps;
  std::vector<GC> rowTiles;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    DropImage();
    if (gc) XFreeGC(display, gc);
  }

  PixelTarget Image() const {
    const int pitch = image->bytes_per_line / 4;
    return {{reinterpret_cast<std::uint32_t*>(image->data),
             static_cast<std::size_t>(pitch) * static_cast<std::size_t>(image->height)},
            image->width,
            image->height,
            pitch};
  }

  // Where the scaler draws: the image itself, or rows beside it to convert.
  PixelTarget DrawingTarget() {
    if (!pixels.masked) return Image();
    unconverted.resize(static_cast<std::size_t>(image->width) *
                       static_cast<std::size_t>(image->height));
    return {unconverted, image->width, image->height, image->width};
  }

  // Rows `band` drawn beside the image, converted into it.
  void Convert(RowBand band) {
    if (!pixels.masked) return;
    const PixelTarget from{unconverted, image->width, image->height, image->width}, to = Image();
    const auto width = static_cast<std::size_t>(image->width);
    for (int row = band.first; row < band.last; ++row)
      pixels.masked->ConvertRow(
          from.pixels.subspan(static_cast<std::size_t>(row) * width, width),
          to.pixels.subspan(static_cast<std::size_t>(row) * static_cast<std::size_t>(to.pitch),
                            width));
  }

  // The server reads the shared image when it carries out a put, so the image is written again
  // only once the last put is known to be done: its completion event (or anything later) has
  // come back, most often while we slept, and only when it has not is the answer waited for.
  void WaitUntilRead() {
    if (!lastPut) return;
    if (!Processed(lastPut)) XEventsQueued(display, QueuedAfterReading);
    if (!Processed(lastPut)) XSync(display, False);
    lastPut = 0;
  }

  // The completion events at the head of the queue, which only this presenter asks for.
  void DropCompletions() {
    XEvent event;
    while (XEventsQueued(display, QueuedAlready) > 0) {
      XPeekEvent(display, &event);
      if (event.type != completionEvent) return;
      XNextEvent(display, &event);
    }
  }

  bool Processed(unsigned long request) const {
    return static_cast<long>(LastKnownRequestProcessed(display) - request) >= 0;
  }

  std::uint32_t Black() const {
    return pixels.masked ? pixels.masked->Convert(0) : pixels.layout.alwaysSet;
  }

  // An image of `rows` rows of `width` pixels: shared and attached by the server, or our own.
  bool MakeImage(int width, int rows) {
    return shared ? MakeSharedImage(width, rows) : MakeOwnImage(width, rows);
  }

  bool MakeOwnImage(int width, int rows) {
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(rows), 32, 0);
    if (!image || !HostPixels()) {
      DropImage();
      return false;
    }
    ownPixels.assign(static_cast<std::size_t>(image->bytes_per_line) * rows, 0);
    image->data = ownPixels.data();
    return true;
  }

  bool HostPixels() const {
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image->bits_per_pixel == 32 && image->byte_order == hostOrder;
  }

  bool MakeSharedImage(int width, int rows) {
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned>(width), static_cast<unsigned>(rows));
    if (!image || !HostPixels()) {
      DropImage();
      return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * rows;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
      DropImage();
      return false;
    }
    void* memory = shmat(segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(segment.shmid, IPC_RMID, nullptr);
      DropImage();
      return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(memory);
    segment.readOnly = tiles ? False : True;  // the server's pixmaps are read and written
    attached = CarriedOut(display, [&] { return XShmAttach(display, &segment) != 0; });
    shmctl(segment.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    if (!attached) DropImage();
    return attached;
  }

  // Tiles for the distinct rows `worth` one, each tiling from window column `x`; none when the
  // server refuses them. Whether they were made.
  bool MakeRowTiles(const std::vector<bool>& worth, int x) {
    if (!tiles || !attached) return false;
    const auto rows = worth.size();
    rowPixmaps.assign(rows, 0);
    rowTiles.assign(rows, nullptr);
    const bool made = CarriedOut(display, [&] {
      for (std::size_t row = 0; row < rows; ++row) {
        if (!worth[row]) continue;
        rowPixmaps[row] = XShmCreatePixmap(
            display, window, image->data + row * static_cast<std::size_t>(image->bytes_per_line),
            &segment, static_cast<unsigned>(image->width), 1, static_cast<unsigned>(depth));
        XGCValues values{};
        values.graphics_exposures = False;
        values.fill_style = FillTiled;
        values.tile = rowPixmaps[row];
        values.ts_x_origin = x;
        rowTiles[row] =
            XCreateGC(display, window,
                      GCGraphicsExposures | GCFillStyle | GCTile | GCTileStipXOrigin, &values);
      }
      return true;
    });
    // What the server did make goes again; freeing what it refused is refused too, and noted.
    if (!made)
      Ignore(CarriedOut(display, [&] {
        DropRowTiles();
        return true;
      }));
    return made;
  }

  GC TileOf(int row) const {
    const auto index = static_cast<std::size_t>(row);
    return index < rowTiles.size() ? rowTiles[index] : nullptr;
  }

  void DropRowTiles() {
    for (GC tile : rowTiles)
      if (tile) XFreeGC(display, tile);
    for (Pixmap pixmap : rowPixmaps)
      if (pixmap) XFreePixmap(display, pixmap);
    rowTiles.clear();
    rowPixmaps.clear();
  }

  void DropImage() {
    DropRowTiles();
    if (!image) return;
    if (attached) XShmDetach(display, &segment);
    attached = false;
    lastPut = 0;
    if (segment.shmaddr) shmdt(segment.shmaddr);
    segment = {};
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    ownPixels = {};
  }

 private:
  bool attached = false;
};

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Connection>();
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  int major = 0, minor = 0;
  Bool pixmaps = False;
  x->shared = IsLocal(x->display) && XShmQueryExtension(x->display) &&
              XShmQueryVersion(x->display, &major, &minor, &pixmaps);
  x->tiles = x->shared && pixmaps && XShmPixmapFormat(x->display) == ZPixmap;
  if (x->shared) x->completionEvent = XShmGetEventBase(x->display) + ShmCompletion;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x->display, x->window, &attributes) || !attributes.visual)
    return nullptr;
  auto pixels = PixelsOf(*attributes.visual, attributes.depth);
  // Without shared memory SDL's window surface sends the pixels it knows as well as we would.
  if (!pixels || (!x->shared && !pixels->masked)) return nullptr;
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->pixels = std::move(*pixels);
  XGCValues values{};
  values.graphics_exposures = False;
  x->gc = XCreateGC(x->display, x->window, GCGraphicsExposures, &values);
  auto presenter = std::make_unique<X11ShmPresenter>(Opening{}, std::move(x), window);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (!presenter->Fit(width, height)) return nullptr;
  return presenter;
}

X11ShmPresenter::X11ShmPresenter(Opening, std::unique_ptr<Connection> connection,
                                 SDL_Window* window)
    : x_(std::move(connection)), window_(window) {}

X11ShmPresenter::~X11ShmPresenter() = default;

// The picture fitted to a window of a new size: a new 4:3 box, scaled into an image of its own
// size, and everything sent again. Where rows repeat, the image holds the distinct rows only,
// and the server repeats them.
bool X11ShmPresenter::Fit(int width, int height) {
  width_ = width;
  height_ = height;
  sizeDue_ = false;
  wholeWindowDue_ = true;
  box_ = Letterbox(width, height);
  scaler_.Resize({0, 0, box_.width, box_.height}, SharpFactor(box_.width, box_.height));
  x_->DropImage();
  if (box_.width == 0 || box_.height == 0) return true;  // nothing of the picture fits
  layout_ = LayOutRows(scaler_, box_);
  if (!x_->MakeImage(box_.width, layout_.imageRows)) return false;
  if (layout_.distinctOnly) {
    std::vector<bool> worth = RowsWorthTiles(layout_.shownOn);
    if (x_->MakeRowTiles(worth, box_.x)) layout_.tiled = std::move(worth);
  }
  return true;
}

bool X11ShmPresenter::Show(const VgaCard& card) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if ((sizeDue_ || width != width_ || height != height_) && !Fit(width, height)) return false;
  puts_.clear();
  const bool whole = wholeWindowDue_;
  wholeWindowDue_ = false;
  if (whole) ClearLetterbox();
  if (x_->image) {
    x_->WaitUntilRead();
    const auto colours = DacColours(card, x_->pixels.layout);
    const auto bands = layout_.distinctOnly
                           ? scaler_.DrawDistinctRows(card, colours, x_->DrawingTarget())
                           : scaler_.Draw(card, colours, x_->DrawingTarget());
    for (const RowBand& band : bands) x_->Convert(band);
    if (whole) {
      AddPuts(puts_, {0, x_->image->height}, layout_);
    } else {
      for (const RowBand& band : bands) AddPuts(puts_, band, layout_);
    }
  }
  SendPuts();
  XFlush(x_->display);
  return true;
}

// The display sends one completion event a frame, which is ours; SDL need only look when
// something else came, or may have come: a glance at the connection answers most frames.
bool X11ShmPresenter::EventsMayWait() {
  x_->DropCompletions();
  if (XEventsQueued(x_->display, QueuedAlready) > 0) return true;
  pollfd connection{ConnectionNumber(x_->display), POLLIN, 0};
  if (poll(&connection, 1, 0) == 0) return false;
  XEventsQueued(x_->display, QueuedAfterReading);
  x_->DropCompletions();
  return XEventsQueued(x_->display, QueuedAlready) > 0;
}

// Black around the 4:3 box.
void X11ShmPresenter::ClearLetterbox() {
  XSetForeground(x_->display, x_->gc, x_->Black());
  for (const Box& bar : LetterboxBars(width_, height_, box_))
    XFillRectangle(x_->display, x_->window, x_->gc, bar.x, bar.y, static_cast<unsigned>(bar.width),
                   static_cast<unsigned>(bar.height));
}

// The frame's puts as requests, the tiles filled from the box's left edge.
void X11ShmPresenter::SendPuts() {
  const auto width = static_cast<unsigned>(box_.width);
  for (const RowRequest& request : RequestsOf(puts_)) {
    if (request.fill)
      XFillRectangle(x_->display, x_->window, x_->TileOf(request.source), box_.x, request.target,
                     width, static_cast<unsigned>(request.height));
    else
      Put(request.source, request.target, request.height, request.reported);
  }
}

// Distinct row `source` and the `height` - 1 after it put on window rows from `target` on.
void X11ShmPresenter::Put(int source, int target, int height, bool reported) {
  const Box& box = box_;
  const auto width = static_cast<unsigned>(box.width), rows = static_cast<unsigned>(height);
  if (x_->shared) {
    XShmPutImage(x_->display, x_->window, x_->gc, x_->image, 0, source, box.x, target, width, rows,
                 reported ? True : False);
    if (reported) x_->lastPut = NextRequest(x_->display) - 1;
  } else {
    XPutImage(x_->display, x_->window, x_->gc, x_->image, 0, source, box.x, target, width,
              rows);  // the pixels go in the request
  }
}

}  // namespace platform
