// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// promoscreen-render from start to end: the executable and message, then the web page; or the
// frames, the output, the intro run off-screen, and the output completed.

#include "promoscreen/tools/render_state.h"

namespace promoscreen {

constexpr int RENDER_FAILED = 1;

// 0 when every frame was written; RENDER_FAILED with a message on standard error; 128 + the
// signal's number when a stop signal ended it early (nothing unfinished is left).
int RunRender(RenderState& state);

}  // namespace promoscreen
