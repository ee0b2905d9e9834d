// The intro on the headless display, with its executable held in memory and a silent console.
#include "tools/offscreen_intro.h"

#include <memory>
#include <vector>

#include "intro/run_sequence.h"
#include "platform/headless_display.h"
#include "platform/memory_intro_files.h"

namespace promoscreen {
namespace {

// The headless display never reports a missing VGA, so nothing is written here.
class SilentConsole final : public platform::IntroConsole {
 public:
  void SetTextColour(std::uint8_t) override {}
  void Write(std::string_view) override {}
  void LineEnd() override {}
};

}  // namespace

int RunIntroOffScreen(const std::string& path, std::span<const std::uint8_t> executable,
                      unsigned last, const FrameSink& frameShown) {
  platform::HeadlessDisplay* display = nullptr;
  platform::HeadlessDisplay headless(
      {true, last, [&](unsigned number, const platform::VgaCard& card) {
         if (number <= last && !frameShown(number, card)) display->PressKey();
       }});
  display = &headless;
  platform::MemoryIntroFiles files(path, {executable.begin(), executable.end()});
  SilentConsole console;
  auto vga = std::make_unique<platform::Vga>(platform::Vga{{}, headless});
  IntroPlatform platform{*vga, files, console};
  auto state = std::make_unique<IntroState>();
  return RunIntro(*state, platform);
}

}  // namespace promoscreen
