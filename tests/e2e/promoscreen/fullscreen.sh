#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen on the whole screen of a (virtual) X display with a window manager: --fullscreen,
# and Alt+Enter switching between window and fullscreen while the intro goes on.
SCREEN_SIZE=1280x720 NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"
start_window_manager

size_of() { xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { print $2 }'; }

# Waits until the window has the size given; fails with the size it has.
expect_size() {  # expect_size WxH WHAT
  wait_for 60 has_size "$1" "$2" ||
    fail "$2: window is $(size_of), expected $1 (stderr: $(cat "$work/stderr"))"
}
has_size() {  # has_size WxH WHAT
  running || fail "$2: the intro ended (stderr: $(cat "$work/stderr"))"
  [ "$(size_of)" = "$1" ]
}

# The picture fills the window's height between black bars, and it moves: a later screenshot
# of the same size differs.
expect_running_picture() {  # expect_running_picture WxH WHAT
  wait_for_letterboxed "$1" "$work/a.png" "$2"
  local tries=0
  until import -window "$wid" "$work/b.png" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$work/b.png")" = "$1" ] &&
    [ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)" != 0 ]; do
    [ "$tries" -lt 600 ] || fail "$2: the picture stands still"
    running || fail "$2: the intro ended"
    tries=$((tries + 1))
  done
}

alt_enter() {
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers alt+Return
}

start_intro "$PROMOSCREEN" --fullscreen
expect_size 1280x720 "--fullscreen"
expect_running_picture 1280x720 "--fullscreen"

alt_enter
expect_size 640x480 "Alt+Enter from fullscreen"
expect_running_picture 640x480 "back in a window"

alt_enter
expect_size 1280x720 "Alt+Enter from the window"
expect_running_picture 1280x720 "fullscreen again"

xdotool key Escape
wait_for_end 60
[ "$rc" -eq 0 ] || fail "exit code $rc after Escape (stderr: $(cat "$work/stderr"))"
[ ! -s "$work/stderr" ] || fail "unexpected output: $(cat "$work/stderr")"
echo "ok: fullscreen and back with Alt+Enter"
