#!/usr/bin/env bash
# promoscreen in a real (virtual) X window: the picture, keys that end it and keys that do not,
# and Ctrl-C.
NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

# The picture at the first size, with its title and the white slogan, and the window's name.
start_intro "$PROMOSCREEN"
[ "$(xdotool getwindowname "$wid")" = "promoscreen - MARLIN BBS" ] ||
  fail "window title: $(xdotool getwindowname "$wid")"
expect_letterboxed_shot 640x480 "first window"
white=$(count_pixels "$work/shot.png" 'r == 255 && g == 255 && b == 255')
[ "$white" -gt 300 ] || fail "only $white white pixels in the window"
first_title=$title

# Resized, the 4:3 picture stays whole and sharp inside black bars: wide, tall, larger.
xdotool windowmove "$wid" 0 0
for size in 900x400 400x700 1000x750 333x250; do
  xdotool windowsize "$wid" "${size%x*}" "${size#*x}"
  min_title=1000
  [ "$size" = 333x250 ] && min_title=0  # too small for the title count; lit pixels below
  expect_letterboxed_shot "$size" "resized window" "$min_title"
done
lit=$(count_pixels "$work/shot.png" 'r + g + b > 0')
[ "$lit" -gt 10000 ] || fail "only $lit lit pixels in a 333x250 window"

# A modifier alone is no key; the next ordinary key ends the intro.
xdotool key --window "$wid" shift ctrl alt
sleep 0.3
running || fail "a modifier key alone ended the intro"
key_ends_intro space

# Function keys (F11 too: it is no fullscreen key here) and cursor keys end it the same way, and
# so does Ctrl-C in the starting terminal even as the window appears.
for key in F1 F11 Up Left; do
  start_intro "$PROMOSCREEN"
  key_ends_intro "$key"
done
start_intro "$PROMOSCREEN"
kill -INT "$pid"
wait_for_end 1
[ "$rc" -eq 0 ] || fail "exit code $rc after Ctrl-C"
[ ! -s "$work/stderr" ] || fail "unexpected output: $(cat "$work/stderr")"
echo "ok: window ($first_title title pixels, $white white)"
