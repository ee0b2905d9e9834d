// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line of promoscreen-door.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "promoscreen/door/cell_encoder.h"

namespace promoscreen {

constexpr const char* DOOR_USAGE =
    "usage: promoscreen-door [--encoding auto|ansi16|ansi256|truecolor|sixel|sixel2x]\n"
    "                        [--charset cp437|utf8] [--seconds N] [--door32 FILE]\n"
    "                        [--message FILE [--bytes]] [--exe PATH]\n"
    "       promoscreen-door --frame N | --frames A-B [--encoding ...] [--charset ...]\n"
    "                        [--message FILE [--bytes]] [--exe PATH]\n"
    "       promoscreen-door --help | --version\n";

enum class Encoding { Auto, Ansi16, Ansi256, Truecolor, Sixel, Sixel2x };

struct DoorOptions {
  Encoding encoding = Encoding::Auto;
  Charset charset = Charset::Cp437;
  std::optional<unsigned> seconds;     // none: one pass of the message; 0: no limit
  std::string door32File;              // empty: standard input and output
  std::optional<unsigned> firstFrame;  // --frame N or --frames A-B: written unpaced, then the end
  unsigned lastFrame = 0;
  std::string messageFile;
  bool messageBytes = false;
  std::string exe;
};

platform::Result<DoorOptions> ParseDoorOptions(std::span<const std::string_view> args);

}  // namespace promoscreen
