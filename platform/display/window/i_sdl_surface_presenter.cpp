// SPDX-License-Identifier: GPL-2.0-or-later
// The picture in SDL's window surface: drawn straight into the window's pixels where they are
// 32-bit, beside them and converted where they are not.
#include "platform/display/window/i_sdl_surface_presenter.h"

#include <SDL.h>

#include <optional>

namespace platform {

namespace {

// Where red, green and blue sit when each takes one whole byte of a 32-bit pixel.
std::optional<PixelLayout> ByteLayout(const SDL_PixelFormat& format) {
  if (format.BytesPerPixel != 4) return std::nullopt;
  return WholeByteLayout(format.Rmask, format.Gmask, format.Bmask, format.Amask);
}

}  // namespace

std::unique_ptr<SdlSurfacePresenter> SdlSurfacePresenter::Open(SDL_Window* window) {
  auto presenter = std::make_unique<SdlSurfacePresenter>(window);
  if (!presenter->TakeSurface()) return nullptr;
  return presenter;
}

SdlSurfacePresenter::~SdlSurfacePresenter() {
  if (shadow_) SDL_FreeSurface(shadow_);
}

// The window's pixels, taken again after every change of its size: cleared to black (the
// letterbox is drawn only here), the scaler fitted to the new 4:3 box.
bool SdlSurfacePresenter::TakeSurface() {
  surface_ = SDL_GetWindowSurface(window_);
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  if (!surface_) return false;
  if (const auto layout = ByteLayout(*surface_->format)) {
    layout_ = *layout;
  } else {
    shadow_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!shadow_) return false;
    layout_ = PixelLayout{};
    SDL_FillRect(shadow_, nullptr, 0);
  }
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  surfaceWidth_ = surface_->w;
  surfaceHeight_ = surface_->h;
  const Box box = Letterbox(surface_->w, surface_->h);
  scaler_.Resize(box, SharpFactor(box.width, box.height));
  surfaceLost_ = false;
  wholeWindowDue_ = true;
  return true;
}

bool SdlSurfacePresenter::Show(const VgaCard& card) {
  SDL_Surface* current = SDL_GetWindowSurface(window_);
  if (surfaceLost_ || current != surface_ || !current || current->w != surfaceWidth_ ||
      current->h != surfaceHeight_) {
    if (!TakeSurface()) return false;
  }
  SDL_Surface* target = shadow_ ? shadow_ : surface_;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return true;  // this frame only
  const int pitch = target->pitch / 4;
  const std::span<std::uint32_t> pixels(static_cast<std::uint32_t*>(target->pixels),
                                        static_cast<std::size_t>(pitch) * target->h);
  const std::array<std::uint32_t, 256> colours = DacColours(card, layout_);
  const auto bands = scaler_.Draw(card, colours, {pixels, target->w, target->h, pitch});
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SendBands(bands);
  return true;
}

// Only the bands that were drawn go to the display, unless the whole window is due.
void SdlSurfacePresenter::SendBands(std::span<const RowBand> bands) {
  const Box& box = scaler_.Area();
  rects_.clear();
  for (const RowBand& band : bands)
    rects_.push_back({box.x, band.first, box.width, band.last - band.first});
  if (shadow_) {
    if (wholeWindowDue_) SDL_BlitSurface(shadow_, nullptr, surface_, nullptr);
    for (SDL_Rect rect : rects_) SDL_BlitSurface(shadow_, &rect, surface_, &rect);
  }
  if (wholeWindowDue_) {
    wholeWindowDue_ = SDL_UpdateWindowSurface(window_) != 0;
  } else if (!rects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
}

}  // namespace platform
