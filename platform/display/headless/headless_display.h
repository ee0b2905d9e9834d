// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An off-screen VgaDisplay: retraces come at once and every frame can be captured.
//
// Frame numbering: the picture shown at retrace k (k = 1, 2, ...) is frame k - 1, the picture
// as the previous pass left it; when the key ends the loop after pass n, frame n is shown too.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vga/vga.h"

namespace platform {

class HeadlessDisplay final : public VgaDisplay {
 public:
  using FrameSink = std::function<void(unsigned frame, const VgaCard& card)>;

  struct Settings {
    bool present = true;
    unsigned keyAfterPasses = 0;  // the key test answers "waiting" from this pass on (at least 1)
    FrameSink frameShown;         // may be empty
  };

  explicit HeadlessDisplay(Settings settings) : settings_(std::move(settings)) {}

  bool Present() override { return settings_.present; }
  Status ModeChanged(const VgaCard& card) override;
  Status WaitRetrace(const VgaCard& card) override;
  bool KeyWaiting() override;
  int ReadKey() override;

  // From now on mode 13h fails for this reason, as when a window cannot be opened.
  void RefuseWindow(std::string why) { windowFailure_ = std::move(why); }

  // From retrace `retrace` on (counted from 1) the picture cannot be shown, for this reason.
  void LoseWindowAt(unsigned retrace, std::string why) {
    lostAtRetrace_ = retrace;
    lossReason_ = std::move(why);
  }

  // Ends the run at the next key test, whatever keyAfterPasses says.
  void PressKey() { keyPressed_ = true; }

  unsigned Retraces() const { return retraces_; }
  unsigned KeysRead() const { return keysRead_; }
  const std::vector<std::uint8_t>& Modes() const { return modes_; }

 private:
  void Show(unsigned frame, const VgaCard& card) const;

  Settings settings_;
  std::string windowFailure_;
  unsigned lostAtRetrace_ = 0;  // 0: never
  std::string lossReason_;
  bool keyPressed_ = false;
  unsigned retraces_ = 0;
  unsigned keyTests_ = 0;
  unsigned keysRead_ = 0;
  const VgaCard* lastCard_ = nullptr;
  std::vector<std::uint8_t> modes_;
};

}  // namespace platform
