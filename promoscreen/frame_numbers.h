// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The intro's frames as promoscreen-render --frames and the web page's ?frame=N number them:
// frame 0 is the first picture.

namespace promoscreen {

// Seven digits: beyond the last frame of the longest loop (1000120, for 4999 characters that
// never repeat), so every frame of a loop can also be asked for as a range.
constexpr unsigned LAST_RENDER_FRAME = 9999999;

}  // namespace promoscreen
