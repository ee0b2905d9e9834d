// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a window shows the card's picture: the picture is drawn into pixels that the display
// shows, and only the rows that changed are sent.

#include "platform/vga/vga.h"

namespace platform {

class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;

  // Shows the card's picture in the window at its current size; false when the window can no
  // longer be drawn into this way.
  virtual bool Show(const VgaCard& card) = 0;
  // The window changed size or mode: fit the picture to it again on the next Show.
  virtual void WindowChanged() = 0;
  // The window's contents were lost: send all of it on the next Show.
  virtual void Exposed() = 0;
  // Whether the window system may hold events that SDL has not read yet; a presenter that
  // cannot tell says yes.
  virtual bool EventsMayWait() { return true; }
};

}  // namespace platform
