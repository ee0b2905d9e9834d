// SPDX-License-Identifier: GPL-2.0-or-later
// The off-screen display: frames handed to a sink, keys from a pass count.
#include "platform/display/headless/headless_display.h"

namespace platform {

// Stands in for screen and keyboard without real time passing. WaitRetrace shows the card, counts
// the retrace and keeps a pointer to the card, which must outlive the later key tests. KeyWaiting
// shows that card once more when it reports a key.
void HeadlessDisplay::Show(unsigned frame, const VgaCard& card) const {
  if (settings_.frameShown) settings_.frameShown(frame, card);
}

Status HeadlessDisplay::ModeChanged(const VgaCard& card) {
  modes_.push_back(card.mode);
  if (card.mode == 0x13 && !windowFailure_.empty()) return Failure{windowFailure_};
  return Done{};
}

Status HeadlessDisplay::WaitRetrace(const VgaCard& card) {
  // retraces_ + 1 is the number of this retrace, counted from 1. With >= the loss lasts for all
  // later calls.
  if (lostAtRetrace_ != 0 && retraces_ + 1 >= lostAtRetrace_) return Failure{lossReason_};
  lastCard_ = &card;
  Show(retraces_, card);
  ++retraces_;
  return Done{};
}

bool HeadlessDisplay::KeyWaiting() {
  ++keyTests_;
  const bool waiting = keyPressed_ || keyTests_ >= settings_.keyAfterPasses;
  if (waiting && lastCard_ != nullptr) Show(keyTests_, *lastCard_);
  return waiting;
}

int HeadlessDisplay::ReadKey() {
  ++keysRead_;
  keyPressed_ = false;
  return 0x1C0D;  // Enter
}

}  // namespace platform
