# SPDX-License-Identifier: GPL-2.0-or-later
# Shared helpers of the promoscreen end-to-end tests. The test's environment names the programs:
# PROMOSCREEN, PROMOSCREEN_MESSAGE, PROMOSCREEN_RENDER and BUILD_DIR.
# shellcheck disable=SC2154  # $work is set by temporary_folder (tests/e2e/lib.sh)
# shellcheck shell=bash
# shellcheck disable=SC2034  # its values are used by the scripts that source it
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
temporary_folder work

# needs_chromium: skips the script (exit 77) where no headless Chromium can start. A normal user
# needs its sandbox (root runs it with --no-sandbox): user namespaces, or the setuid helper of
# chromium-sandbox where the machine gives a normal user none.
needs_chromium() {
  command -v chromium >/dev/null || { echo "skip: chromium is not installed"; exit 77; }
  local sandbox_helper=/usr/lib/chromium/chrome-sandbox
  if [ "$(id -u)" -ne 0 ] && ! unshare --user true 2>/dev/null &&
    ! { [ -u "$sandbox_helper" ] && [ "$(stat -c %u "$sandbox_helper")" = 0 ]; }; then
    echo "skip: Chromium's sandbox cannot start: this machine gives a normal user no user namespaces (unshare --user fails) and $sandbox_helper (chromium-sandbox) is not installed setuid root"
    exit 77
  fi
}

# start_virtual_display SCREEN [OPTION...]: an X server of this script's own (Xvfb, screen 0 as
# SCREEN, WIDTHxHEIGHTxDEPTH), on a display number that the server picks itself (-displayfd), so
# scripts run beside each other; sets DISPLAY. False when the server cannot run that screen. The
# server must not reset when its last client leaves: a program connecting during that reset
# (the next intro, started beside an xdotool) would find no display.
start_virtual_display() {
  local screen=$1
  shift
  needs_command Xvfb "Debian package xvfb"
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp "$@" 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  local server=$!
  at_exit "kill $server 2>/dev/null"
  wait_for 60 display_told_or_gone "$server" || fail "Xvfb told no display in 60 s: $(cat "$work/xvfb.log")"
  [ -s "$work/display" ] || return 1
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  unset WAYLAND_DISPLAY
}
display_told_or_gone() {  # display_told_or_gone PID
  grep -q '^[0-9]' "$work/display" || ! kill -0 "$1" 2>/dev/null
}

# A script that sets NEEDS_DISPLAY=1 before sourcing this file runs on a virtual X display of
# its own (SCREEN_SIZE, 1024x768, and SCREEN_DEPTH, 24 bits, unless set; SERVER_OPTIONS are
# further options of the server).
if [ -n "${NEEDS_DISPLAY:-}" ]; then
  read -r -a server_options <<<"${SERVER_OPTIONS:-}"
  if ! start_virtual_display "${SCREEN_SIZE:-1024x768}x${SCREEN_DEPTH:-24}" "${server_options[@]}"; then
    # A depth asked for may be one that this X server cannot give.
    [ -z "${SCREEN_DEPTH:-}" ] || skip "Xvfb cannot run a screen of depth $SCREEN_DEPTH here"
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  fi
fi

# True while the intro runs (an ended child that was not waited for yet does not count).
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
intro_ended() { ! running; }

# The pixels of PNG whose colour meets the condition, counted over the picture's histogram (a
# line for each colour with its number of pixels: a screenshot holds few colours).
count_pixels() {  # count_pixels PNG AWK-CONDITION-ON-r,g,b
  convert "$1" -depth 8 -format %c histogram:info:- | awk -F'[(),:]+' \
    '{ r = $3; g = $4; b = $5; if ('"$2"') n += $1 } END { print n + 0 }'
}

TITLE_COLOURS='r >= 250 && b >= 8 && b <= 16 && g >= 8 && g <= 250'

# A screenshot of the intro: the 4:3 picture with the title's red-to-yellow rows in it (at least
# MIN_TITLE pixels, 1000 unless given, and a quarter of them in the right half of the picture, so
# that what is left of a smaller window's picture in the corner does not count), and black bars
# beside it (wide) or above and below it (tall). Sets fault to what is wrong (empty when nothing
# is), and title to the title pixels.
# LIT says which pixels are not black (a screenshot of a 16-bit display shows black as 8,0,8).
LIT=${LIT:-'r + g + b > 0'}
letterbox_fault() {  # letterbox_fault PNG WHAT [MIN_TITLE]
  local width height bar side lit right
  fault='' title=0
  read -r width height < <(identify -format '%w %h\n' "$1")
  local crops=() half
  if [ $((width * 3)) -gt $((height * 4)) ]; then
    bar=$(((width - height * 4 / 3) / 2 - 2))
    [ "$bar" -le 0 ] || crops=("${bar}x${height}+0+0" "${bar}x${height}+$((width - bar))+0")
    half="$((height * 2 / 3))x${height}+$((width / 2))+0"
  else
    bar=$(((height - width * 3 / 4) / 2 - 2))
    [ "$bar" -le 0 ] || crops=("${width}x${bar}+0+0" "${width}x${bar}+0+$((height - bar))")
    half="$((width / 2))x${height}+$((width / 2))+0"
  fi
  for side in "${crops[@]}"; do
    convert "$1" -crop "$side" +repage "$work/bar.png"
    lit=$(count_pixels "$work/bar.png" "$LIT")
    [ "$lit" -eq 0 ] || { fault="$2 (${width}x${height}): $lit lit pixels in the letterbox bar $side"; return; }
  done
  title=$(count_pixels "$1" "$TITLE_COLOURS")
  [ "$title" -ge "${3:-1000}" ] || { fault="$2 (${width}x${height}): only $title pixels of the title's colours"; return; }
  convert "$1" -crop "$half" +repage "$work/half.png"
  right=$(count_pixels "$work/half.png" "$TITLE_COLOURS")
  [ $((right * 4)) -ge "${3:-1000}" ] ||
    fault="$2 (${width}x${height}): only $right pixels of the title's colours in the picture's right half"
}

expect_letterboxed() {  # expect_letterboxed PNG WHAT
  letterbox_fault "$1" "$2"
  [ -z "$fault" ] || fail "$fault"
}

# Takes screenshots of the intro's window into PNG until one is WIDTHxHEIGHT and shows the
# letterboxed picture with MIN_TITLE title pixels (the window manager and the intro may take a
# while to get there); fails with what the last one showed if none does within a generous bound.
wait_for_letterboxed() {  # wait_for_letterboxed WIDTHxHEIGHT PNG WHAT [MIN_TITLE]
  local tries=0 size
  while :; do
    running || fail "$3: the intro ended (stderr: $(cat "$work/stderr"))"
    fault="$3: no screenshot of the window"
    if import -window "$wid" "$2" 2>/dev/null; then
      size=$(identify -format '%wx%h' "$2")
      fault="$3: window is $size, not $1"
      [ "$size" != "$1" ] || letterbox_fault "$2" "$3" "${4:-1000}"
    fi
    [ -n "$fault" ] || return 0
    [ "$tries" -lt 600 ] || fail "$fault"
    tries=$((tries + 1))
  done
}

# The same into $work/shot.png.
expect_letterboxed_shot() {  # expect_letterboxed_shot WIDTHxHEIGHT WHAT [MIN_TITLE]
  wait_for_letterboxed "$1" "$work/shot.png" "$2" "${3:-1000}"
}

# Resizes the intro's window and waits for a letterboxed screenshot of it ($work/shot.png).
expect_letterboxed_at() {  # expect_letterboxed_at WIDTHxHEIGHT WHAT
  xdotool windowsize "$wid" "${1%x*}" "${1#*x}"
  expect_letterboxed_shot "$1" "$2"
}

# Starts a window manager (openbox) on the display and waits until it manages windows; fullscreen
# needs one. Skips the test when there is none.
start_window_manager() {
  needs_command openbox "Debian package openbox"
  openbox --sm-disable --config-file /dev/null >"$work/openbox.log" 2>&1 &
  wm=$!
  at_exit 'kill "$wm" 2>/dev/null'
  wait_for 60 window_manager_runs || fail "openbox did not start: $(cat "$work/openbox.log")"
}
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts an executable in the background; sets pid and wid (its own window, not that of an intro
# just ending) as soon as the window can be seen, so what a test sends next arrives as early as
# a quick user's key could.
start_intro() {
  "$@" 2>"$work/stderr" &
  pid=$!
  wid=
  wait_for 60 intro_window_shows || fail "no promoscreen window appeared (stderr: $(cat "$work/stderr"))"
}
intro_window_shows() {  # sets wid; ends the script when the intro ended without a window
  running || fail "promoscreen ended before its window appeared (stderr: $(cat "$work/stderr"))"
  wid=$(xdotool search --onlyvisible --pid "$pid" --name '^promoscreen - ' 2>/dev/null | head -1) &&
    [ -n "$wid" ]
}

# Waits up to `limit` seconds for the intro to end; sets rc.
wait_for_end() {
  if ! wait_for "$1" intro_ended; then
    kill "$pid"
    fail "still running after ${1}s"
  fi
  rc=0
  wait "$pid" || rc=$?
}

# Presses a key in the window and expects the intro to end with exit code 0 (within a minute,
# a bound that only catches a hang). Only the press is sent: the window may be gone before a
# release could reach it.
key_ends_intro() {
  xdotool keydown --window "$wid" "$1" || fail "cannot press $1 (stderr: $(cat "$work/stderr"))"
  wait_for_end 60
  [ "$rc" -eq 0 ] || fail "exit code $rc after key $1 (stderr: $(cat "$work/stderr"))"
}

# Exit code and standard error of a run without any display: an intact program reports the
# missing VGA; one that fails its integrity check says so in one line.
run_without_display() {
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY ${BBS_EMULATOR:+"$BBS_EMULATOR"} "$1" 2>"$work/stderr" >"$work/stdout" || rc=$?
}

expect_intact() {
  run_without_display "$1"
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc without a display"
  [ "$(od -An -c "$work/stderr" | tr -s ' ')" = "$(printf '\nNo VGACard detected ...\n' | od -An -c | tr -s ' ')" ] ||
    fail "$1: unexpected message: $(cat -A "$work/stderr")"
}

# The one line of an altered program, naming the file as the system knows it.
altered_line() {
  echo "promoscreen: $(realpath "$1") has been altered; reinstall it"
}

expect_rejected() {
  run_without_display "$1"
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc, expected 1"
  [ "$(cat "$work/stderr")" = "$(altered_line "$1")" ] && [ "$(wc -l <"$work/stderr")" -eq 1 ] ||
    fail "$1: standard error is $(cat -A "$work/stderr"), expected the line: $(altered_line "$1")"
}
