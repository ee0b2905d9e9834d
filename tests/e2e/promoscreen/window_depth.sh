#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen on an X display whose window pixels are not 8 bits a channel in 32 bits (16 bits a
# pixel, or 10 bits a channel at depth 30), with shared memory or without it (as over a network):
# the picture is converted into them, letterboxed as on any display, in its own colours, and a
# key still ends it.
#   window_depth.sh DEPTH [no-shm]
depth=${1:?usage: window_depth.sh DEPTH [no-shm]}
[ "${2:-}" != no-shm ] || SERVER_OPTIONS='-extension MIT-SHM'
SCREEN_DEPTH=$depth NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"
if [ "${2:-}" = no-shm ]; then
  xdpyinfo | grep -q MIT-SHM && fail "the display still has shared memory"
fi
# Black comes back from a 16-bit display as 8,0,8.
case $depth in
  16) LIT='r + g + b > 16' ;;
  *) LIT='r + g + b > 0' ;;
esac
root_depth=$(xdpyinfo | awk '/depth of root window/ { print $5 }')
[ "$root_depth" = "$depth" ] || fail "the display is $root_depth bits deep, not $depth"

start_intro "$PROMOSCREEN"
xdotool windowmove "$wid" 0 0
# At 800x600 each VGA row shows on three window rows, which the server repeats.
for size in 640x480 900x400 400x700 800x600; do
  expect_letterboxed_at "$size" "$depth-bit display"
done
key_ends_intro space
[ ! -s "$work/stderr" ] || fail "unexpected output: $(cat "$work/stderr")"
echo "ok: $depth-bit display${2:+, $2} ($title title pixels)"
