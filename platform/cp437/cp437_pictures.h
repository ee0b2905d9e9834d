#pragma once
// The pictures the PC character set draws for the control bytes 01h-1Fh and 7Fh, as Unicode
// code points (01h the white smiling face U+263A, 7Fh the house U+2302).

#include <array>
#include <cstdint>

namespace platform {

// Indexed by byte; entry 0 is 0, since byte 00h draws nothing.
inline constexpr std::array<char32_t, 32> CP437_CONTROL_PICTURES = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
inline constexpr char32_t CP437_DELETE_PICTURE = 0x2302;

}  // namespace platform
