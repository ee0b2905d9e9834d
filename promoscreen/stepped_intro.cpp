// SPDX-License-Identifier: GPL-2.0-or-later
// The intro's steps one frame at a time, with the strip taken and given back as the run does.
#include "promoscreen/stepped_intro.h"

#include <algorithm>

#include "platform/memory/conventional_memory.h"
#include "promoscreen/run_sequence.h"

namespace promoscreen {

SteppedIntro::SteppedIntro(platform::VgaDisplay& display, std::span<const std::uint8_t> message)
    : message_(message.begin(), message.begin() + std::min(message.size(), TEXT_BUFFER_SIZE)),
      state_(std::make_unique<IntroState>()),
      vga_{{}, display} {}

SteppedIntro::~SteppedIntro() {
  End();
  platform::DosFree(state_->scrollStrip);
}

platform::Status SteppedIntro::Start() {
  End();
  platform::DosFree(state_->scrollStrip);
  *state_ = IntroState{};
  std::copy(message_.begin(), message_.end(), state_->textBuffer.begin());
  state_->textLength = static_cast<std::uint16_t>(message_.size());
  platform::DosAlloc(state_->scrollStrip, SCROLL_STRIP_PARAGRAPHS);
  if (const platform::Status shown = ShowStillPicture(*state_, vga_); !shown) {
    platform::DosFree(state_->scrollStrip);
    state_->scrollStrip = {};
    return shown;
  }
  running_ = true;
  frame_ = 0;
  return platform::Done{};
}

bool SteppedIntro::Step() {
  if (!running_) return false;
  const platform::Result<bool> keyEnds = FramePassEndsLoop(*state_, vga_);
  ++frame_;
  if (!keyEnds || *keyEnds) End();
  return running_;
}

void SteppedIntro::End() {
  if (!running_) return;
  running_ = false;
  EndIntro(*state_, vga_);
}

}  // namespace promoscreen
