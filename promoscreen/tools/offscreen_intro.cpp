// SPDX-License-Identifier: GPL-2.0-or-later
// The intro on the headless display, with its executable held in memory and a console without a
// screen.
#include "promoscreen/tools/offscreen_intro.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/console/headless_message_console.h"
#include "platform/display/headless/headless_display.h"
#include "platform/file_services/memory_file_services.h"
#include "promoscreen/run_sequence.h"

namespace promoscreen {

int RunIntroOffScreen(const std::string& path, std::vector<std::uint8_t> executable, unsigned last,
                      const FrameSink& frameShown) {
  platform::HeadlessDisplay* display = nullptr;
  platform::HeadlessDisplay headless(
      {true, last, [&](unsigned number, const platform::VgaCard& card) {
         if (number <= last && !frameShown(number, card)) display->PressKey();
       }});
  display = &headless;
  platform::MemoryFileServices files(path, std::move(executable));
  platform::HeadlessMessageConsole console;  // the headless display never reports a missing VGA
  auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, headless});
  IntroPlatform platform{*vga, files, console};
  auto state = std::make_unique<IntroState>();
  return RunIntro(*state, platform);
}

}  // namespace promoscreen
