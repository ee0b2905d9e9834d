// X11 shared-memory pixels for the SDL window: one row per distinct row of the scaled picture,
// put by the server on each window row that shows it, from a segment only this user may open;
// deep-colour pixels without shared memory go in the requests.
#include "platform/display/i_x11_shm_presenter.h"

// Xlib's headers define macros such as Status and None: they come after every header of ours.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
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

bool attachRefused = false;

int NoteAttachRefused(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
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
  bool shared = true;  // the image in shared memory, else sent in the requests
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  std::vector<char> ownPixels;  // the image's pixels when not shared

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
    segment.readOnly = True;
    attachRefused = false;
    auto* previous = XSetErrorHandler(NoteAttachRefused);
    const bool sent = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    shmctl(segment.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    attached = sent && !attachRefused;
    if (!attached) DropImage();
    return attached;
  }

  void DropImage() {
    if (!image) return;
    if (attached) XShmDetach(display, &segment);
    attached = false;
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
  x->shared = IsLocal(x->display) && XShmQueryExtension(x->display);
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
  std::unique_ptr<X11ShmPresenter> presenter(new X11ShmPresenter(std::move(x), window));
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (!presenter->Fit(width, height)) return nullptr;
  return presenter;
}

X11ShmPresenter::X11ShmPresenter(std::unique_ptr<Connection> connection, SDL_Window* window)
    : x_(std::move(connection)), window_(window) {}

X11ShmPresenter::~X11ShmPresenter() = default;

// The picture fitted to a window of a new size: a new 4:3 box, and an image that holds its
// distinct rows; everything is sent again.
bool X11ShmPresenter::Fit(int width, int height) {
  width_ = width;
  height_ = height;
  sizeDue_ = false;
  wholeWindowDue_ = true;
  const Box box = Letterbox(width, height);
  scaler_.Resize(box, SharpFactor(box.width, box.height));
  x_->DropImage();
  if (box.width == 0 || box.height == 0) return true;  // nothing of the picture fits
  return x_->MakeImage(box.width, scaler_.DistinctRowCount());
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
    const auto colours = DacColours(card, x_->pixels.layout);
    const auto bands = scaler_.DrawDistinctRows(card.frameBuffer, colours, x_->DrawingTarget());
    for (const RowBand& band : bands) x_->Convert(band);
    if (whole) {
      AddPuts({0, scaler_.DistinctRowCount()});
    } else {
      for (const RowBand& band : bands) AddPuts(band);
    }
  }
  SendPuts();
  if (whole || !puts_.empty())
    XSync(x_->display, False);  // read by the server before the next frame
  return true;
}

// Black around the 4:3 box.
void X11ShmPresenter::ClearLetterbox() {
  const Box& box = scaler_.Area();
  const Box bars[] = {{0, 0, width_, box.y},
                      {0, box.y + box.height, width_, height_ - box.y - box.height},
                      {0, box.y, box.x, box.height},
                      {box.x + box.width, box.y, width_ - box.x - box.width, box.height}};
  XSetForeground(x_->display, x_->gc, x_->Black());
  for (const Box& bar : bars)
    if (bar.width > 0 && bar.height > 0)
      XFillRectangle(x_->display, x_->window, x_->gc, bar.x, bar.y,
                     static_cast<unsigned>(bar.width), static_cast<unsigned>(bar.height));
}

// Every window row that shows one of the distinct rows; rows that follow on in both the image
// and the window go in one put.
void X11ShmPresenter::AddPuts(RowBand distinctRows) {
  for (int row = distinctRows.first; row < distinctRows.last; ++row) {
    const RowBand shownOn = scaler_.OutputRowsOf(row);
    for (int y = shownOn.first; y < shownOn.last; ++y) {
      if (!puts_.empty()) {
        RowPut& last = puts_.back();
        if (last.source + last.height == row && last.target + last.height == y) {
          ++last.height;
          continue;
        }
      }
      puts_.push_back({row, y, 1});
    }
  }
}

void X11ShmPresenter::SendPuts() {
  const Box& box = scaler_.Area();
  const auto width = static_cast<unsigned>(box.width);
  for (const RowPut& put : puts_) {
    const auto height = static_cast<unsigned>(put.height);
    if (x_->shared) {
      XShmPutImage(x_->display, x_->window, x_->gc, x_->image, 0, put.source, box.x, put.target,
                   width, height, False);
    } else {
      XPutImage(x_->display, x_->window, x_->gc, x_->image, 0, put.source, box.x, put.target, width,
                height);  // the pixels go in the request
    }
  }
}

}  // namespace platform
