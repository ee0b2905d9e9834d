// SPDX-License-Identifier: GPL-2.0-or-later
// promoscreen from start to end, in the order of its steps.
#include "promoscreen/run_sequence.h"

#include <string>

#include "platform/memory/conventional_memory.h"
#include "promoscreen/palette.h"
#include "promoscreen/raster_bars.h"
#include "promoscreen/scroller.h"
#include "promoscreen/text_drawing.h"

namespace promoscreen {
namespace {

// Every start-up failure ends here; the strip is given back before the program ends.
int EndStartUp(IntroState& state) {
  platform::DosFree(state.scrollStrip);
  state.scrollStrip = {};
  return 1;
}

void ReportNoVga(platform::MessageConsole& console) {
  console.LineEnd();
  console.Write("No VGACard detected ...");
  console.LineEnd();
}

// A display was found, but the picture cannot be shown on it (or no longer): one line, with text
// mode back.
int EndWithoutWindow(IntroState& state, IntroPlatform& platform, const std::string& why) {
  platform.console.Write("promoscreen: " + why);
  platform.console.LineEnd();
  return EndStartUp(state);
}

void DrawStillTexts(IntroState& state, platform::Vga& vga) {
  LoadFont(state);
  DrawText(state, vga, (320 - 8 * sloganText.size()) / 2, SLOGAN_TOP, SLOGAN_COLOUR, TRANSPARENT,
           sloganText);
  DrawTextLarge(state, vga, (320 - 32 * titleText.size()) / 2, 25, 210, TRANSPARENT, titleText);
  InitScroller(state);
}

}  // namespace

platform::Status ShowStillPicture(IntroState& state, platform::Vga& vga) {
  if (const platform::Status shown = platform::SetVideoMode(vga, MODE_320X200X256); !shown) {
    platform::Ignore(platform::SetVideoMode(vga, MODE_TEXT_80X25));
    return shown;
  }
  InitPalette(vga);
  DrawBackground(vga);
  InitRasterBars(state);
  DrawStillTexts(state, vga);
  return platform::Done{};
}

platform::Result<bool> FramePassEndsLoop(IntroState& state, platform::Vga& vga) {
  if (const platform::Status shown = platform::WaitRetrace(vga); !shown)
    return platform::Failure{shown.Why()};
  StepRasterBars(state, vga);
  ScrollStep(state, vga);
  return platform::KeyWaiting(vga);
}

void EndIntro(IntroState& state, platform::Vga& vga) {
  platform::ReadKey(vga);
  platform::Ignore(platform::SetVideoMode(vga, MODE_TEXT_80X25));
  platform::DosFree(state.scrollStrip);
  state.scrollStrip = {};
}

int RunIntro(IntroState& state, IntroPlatform& platform) {
  platform::Vga& vga = platform.vga;
  // Console colour and scroll strip.
  platform.console.SetTextColour(CONSOLE_YELLOW);
  platform::DosAlloc(state.scrollStrip, SCROLL_STRIP_PARAGRAPHS);
  // The start-up checks, before the display is touched: the own executable, then the VGA.
  const auto textBlockOffset = VerifyOwnExecutable(platform.files);
  if (!textBlockOffset) {
    platform.console.WriteErrorLine("promoscreen: " + textBlockOffset.Why());
    return EndStartUp(state);
  }
  state.textBlockOffset = *textBlockOffset;
  if (!platform::VgaPresent(vga)) {
    ReportNoVga(platform.console);
    return EndStartUp(state);
  }
  // The text block; a longer length word is cut to what textBuffer holds.
  ReadTextBlock(platform.files, state.textBlockOffset, state.textLength, state.textBuffer);
  // Mode 13h (where the window opens) and the one-time drawing.
  if (const platform::Status shown = ShowStillPicture(state, vga); !shown)
    return EndWithoutWindow(state, platform, shown.Why());
  // The frame loop, tested for a key at the end of each pass.
  for (;;) {
    const platform::Result<bool> ends = FramePassEndsLoop(state, vga);
    if (!ends) {
      platform::Ignore(platform::SetVideoMode(vga, MODE_TEXT_80X25));
      return EndWithoutWindow(state, platform, ends.Why());
    }
    if (*ends) break;
  }
  EndIntro(state, vga);
  return 0;
}

}  // namespace promoscreen
