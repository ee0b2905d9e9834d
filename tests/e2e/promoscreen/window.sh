#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen in a real (virtual) X window: the picture, keys that end it and keys that do not,
# and Ctrl-C.
NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

# The picture at the first size, with its title and the white slogan, and the window's name.
start_intro "$PROMOSCREEN"
[ "$(xdotool getwindowname "$wid")" = "promoscreen - MARLIN BBS" ] ||
  fail "window title: $(xdotool getwindowname "$wid")"
# A screenshot between two updates of one frame may lack the slogan: another is taken then.
wait_for_letterboxed 640x480 "$work/shot.png" "first window"
tries=0
until white=$(count_pixels "$work/shot.png" 'r == 255 && g == 255 && b == 255') && [ "$white" -gt 300 ]; do
  [ "$tries" -lt 600 ] || fail "only $white white pixels in the window"
  wait_for_letterboxed 640x480 "$work/shot.png" "first window"
  tries=$((tries + 1))
done
first_title=$title

# Resized, the 4:3 picture stays whole and sharp inside black bars: wide, tall, larger.
xdotool windowmove "$wid" 0 0
for size in 900x400 400x700 1000x750; do
  expect_letterboxed_at "$size" "resized window"
done
# Too small for the title count: the picture fills it (its 4:3 box is the whole window).
xdotool windowsize "$wid" 333 250
tries=0
until import -window "$wid" "$work/resized.png" 2>/dev/null &&
  [ "$(identify -format '%wx%h' "$work/resized.png")" = 333x250 ] &&
  [ "$(count_pixels "$work/resized.png" 'r + g + b > 0')" -gt 10000 ]; do
  [ "$tries" -lt 600 ] || fail "a 333x250 window: $(count_pixels "$work/resized.png" 'r + g + b > 0') lit pixels"
  tries=$((tries + 1))
done

# A modifier alone is no key; the next ordinary key ends the intro. The intro has taken the
# modifiers once it has drawn the picture for the size asked for after them.
xdotool key --window "$wid" shift ctrl alt
expect_letterboxed_at 640x480 "after the modifier keys"
key_ends_intro space

# Function keys (F11 too: it is no fullscreen key here) and cursor keys end it the same way, and
# so does Ctrl-C in the starting terminal even as the window appears.
for key in F1 F11 Up Left; do
  start_intro "$PROMOSCREEN"
  key_ends_intro "$key"
done
start_intro "$PROMOSCREEN"
kill -INT "$pid"
wait_for_end 60
[ "$rc" -eq 0 ] || fail "exit code $rc after Ctrl-C"
[ ! -s "$work/stderr" ] || fail "unexpected output: $(cat "$work/stderr")"
echo "ok: window ($first_title title pixels, $white white)"
