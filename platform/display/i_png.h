#pragma once
// Writes 8-bit RGB pictures as PNG files (libpng).

#include <cstdint>
#include <string>

namespace platform {

// rgb holds width * height pixels of red, green, blue. Low compression levels favour speed.
// False when the file cannot be written.
bool WriteRgbPng(const std::string& path, unsigned width, unsigned height,
                 const std::uint8_t* rgb, int compressionLevel);

}  // namespace platform
