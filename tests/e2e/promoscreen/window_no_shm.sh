#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen on an X display without shared memory (as over a network): the picture is sent
# another way, letterboxed as on any display, and a key still ends it.
SERVER_OPTIONS='-extension MIT-SHM' NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"
xdpyinfo | grep -q MIT-SHM && fail "the display still has shared memory"

start_intro "$PROMOSCREEN"
xdotool windowmove "$wid" 0 0
for size in 640x480 900x400; do
  expect_letterboxed_at "$size" "display without shared memory"
done
key_ends_intro space
[ ! -s "$work/stderr" ] || fail "unexpected output: $(cat "$work/stderr")"
echo "ok: display without shared memory ($title title pixels)"
