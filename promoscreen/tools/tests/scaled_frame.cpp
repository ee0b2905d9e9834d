// SPDX-License-Identifier: GPL-2.0-or-later
// A test tool: frame N of a promoscreen as the window scales it into a W x H output, written as
// RGBA bytes (red first), for comparison with the web page's canvas.
//   promoscreen_scaled_frame EXE FRAME WIDTH HEIGHT OUT
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/window_scaler.h"
#include "promoscreen/tools/offscreen_intro.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: promoscreen_scaled_frame EXE FRAME WIDTH HEIGHT OUT\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> executable{std::istreambuf_iterator<char>(file), {}};
  const auto frame = static_cast<unsigned>(std::stoul(argv[2]));
  const int width = std::stoi(argv[3]);
  const int height = std::stoi(argv[4]);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000);
  platform::WindowScaler scaler;
  const platform::Box box = platform::Letterbox(width, height);
  scaler.Resize(box, platform::SharpFactor(box.width, box.height));
  const int code = promoscreen::RunIntroOffScreen(
      argv[1], executable, frame, [&](unsigned number, const platform::VgaCard& card) {
        if (number != frame) return true;
        std::array<std::uint32_t, 256> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i)
          colours[i] = 0xFF000000 | std::uint32_t{platform::DacTo8Bit(card.dac[i * 3 + 2])} << 16 |
                       std::uint32_t{platform::DacTo8Bit(card.dac[i * 3 + 1])} << 8 |
                       platform::DacTo8Bit(card.dac[i * 3]);
        scaler.Draw(card, colours, {pixels, width, height, width});
        return false;
      });
  if (code != 0) return EXIT_FAILURE;
  std::ofstream out(argv[5], std::ios::binary);
  for (const std::uint32_t pixel : pixels)
    for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>(pixel >> shift));
  return out ? EXIT_SUCCESS : EXIT_FAILURE;
}
