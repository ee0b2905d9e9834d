#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A window that opens but can then no longer be shown does not stay black or unchanged: when SDL
# withholds its surface after the first, or refuses the switch that Alt+Enter asks for,
# promoscreen says why in one line and ends with exit code 1.
SERVER_OPTIONS='-extension MIT-SHM' NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

expect_one_line() {  # expect_one_line WHAT LINE
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc (stderr: $(cat "$work/stderr"))"
  [ "$(cat "$work/stderr")" = "$2" ] || fail "$1: standard error is $(cat -A "$work/stderr"), expected: $2"
}

rc=0
REFUSE_SDL=surface timeout 60 env LD_PRELOAD="$REFUSE_SDL_LIBRARY" "$PROMOSCREEN" >"$work/stdout" 2>"$work/stderr" </dev/null || rc=$?
[ "$rc" -ne 124 ] || fail "still running after 60 s with no window surface"
expect_one_line "no window surface" \
  'promoscreen: cannot draw into the window on the x11 display: the window surface is withheld'
[ ! -s "$work/stdout" ] || fail "output on standard output: $(cat "$work/stdout")"

start_intro env REFUSE_SDL=fullscreen LD_PRELOAD="$REFUSE_SDL_LIBRARY" "$PROMOSCREEN"
# Only the press: the refused switch ends the intro, and a release sent to its window, gone by
# then, would be an X error of xdotool's own.
xdotool keydown --window "$wid" alt+Return
wait_for_end 60
expect_one_line "a refused switch to fullscreen" \
  'promoscreen: cannot switch the window to fullscreen on the x11 display: the switch is refused'
echo "ok: a window that can no longer be drawn into or switched"
