#!/usr/bin/env bash
# promoscreen on a 16-bit X display, whose window pixels are not 32-bit: the picture is drawn
# beside them and converted, letterboxed as on any display, and a key still ends it.
SCREEN_DEPTH=16 NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"
LIT='r + g + b > 16'

start_intro "$PROMOSCREEN"
xdotool windowmove "$wid" 0 0
for size in 640x480 900x400 400x700; do
  expect_letterboxed_at "$size" "16-bit display"
done
key_ends_intro space
echo "ok: 16-bit display ($title title pixels)"
