#include "intro/run_sequence.h"

#include "intro/raster_bars.h"
#include "intro/scroller.h"
#include "intro/text_drawing.h"

namespace promoscreen {
namespace {

// Both start-up failures end here; the strip is given back before the program ends.
int EndStartUp(IntroState& state) {
  platform::DosFree(state.scrollStrip);
  state.scrollStrip = nullptr;
  return 1;
}

void ReportNoVga(platform::IntroConsole& console) {
  console.LineEnd();
  console.Write("No VGACard detected ...");
  console.LineEnd();
}

void DrawStillTexts(IntroState& state, platform::Vga& vga) {
  LoadFont(state);
  DrawText(state, vga, (320 - 8 * sloganText.size()) / 2, 100, 195, TRANSPARENT, sloganText);
  DrawTextLarge(state, vga, (320 - 32 * titleText.size()) / 2, 25, 210, TRANSPARENT, titleText);
  InitScroller(state);
}

// One pass: the palette writes fall into the retrace, the strip copy comes after them.
bool FramePassEndsLoop(IntroState& state, platform::Vga& vga) {
  platform::WaitRetrace(vga);
  StepRasterBars(state, vga);
  ScrollStep(state, vga);
  return vga.display.KeyWaiting();
}

}  // namespace

int RunIntro(IntroState& state, IntroPlatform& platform) {
  platform::Vga& vga = platform.vga;
  // 1-2: console colour, scroll strip
  platform.console.SetTextColour(CONSOLE_YELLOW);
  platform::DosAlloc(state.scrollStrip, SCROLL_STRIP_PARAGRAPHS);
  // 3-4: start-up checks, before the display is touched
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
  // 5: the message; a longer length word is cut to what textBuffer holds
  ReadTextBlock(platform.files, state.textBlockOffset, state.textLength, state.textBuffer);
  // 6-8: mode 13h and the one-time drawing
  platform::SetVideoMode(vga, MODE_320X200X256);
  InitPalette(vga);
  DrawBackground(vga);
  InitRasterBars(state);
  DrawStillTexts(state, vga);
  // 9: the frame loop, tested for a key at the end of each pass
  while (!FramePassEndsLoop(state, vga)) {
  }
  // 10-13: key, text mode, strip released, exit code
  vga.display.ReadKey();
  platform::SetVideoMode(vga, MODE_TEXT_80X25);
  platform::DosFree(state.scrollStrip);
  state.scrollStrip = nullptr;
  return 0;
}

}  // namespace promoscreen
