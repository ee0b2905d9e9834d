#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen in a window six times as tall as the VGA picture (1600x1200): each VGA row shows
# as six equal window rows, at the height where the renderer puts that row.
SCREEN_SIZE=1600x1200 NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

start_intro "$PROMOSCREEN"
xdotool windowmove "$wid" 0 0
expect_letterboxed_at 1600x1200 "window six times as tall"

# The rows that hold the white slogan (above the scroller's band, which moves).
white_rows() {  # white_rows PNG ROWS: the numbers of the rows with a white pixel, above the band
  convert "$1" -fill black +opaque white -scale "1x$2!" -sample '1x1200!' txt:- |
    awk -F'[,:]' 'NR > 1 && $2 < 942 && $0 !~ /#000000/ { print $2 }'
}
"$PROMOSCREEN_RENDER" --frames 0 --out "$work/frames" --exe "$PROMOSCREEN" >/dev/null
white_rows "$work/frames/frame-00000.png" 200 >"$work/picture-rows"
[ -s "$work/picture-rows" ] || fail "no white rows in the rendered picture"

# What is wrong with the screenshot, nothing if all is well: one row of every six, enlarged
# back, is the whole picture again, and the slogan's rows are the renderer's, six window rows
# each.
rows_fault() {
  convert "$work/shot.png" -sample '1600x200!' -sample '1600x1200!' "$work/rows.png"
  local differ
  differ=$(compare -metric AE "$work/shot.png" "$work/rows.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || { echo "$differ pixels differ from the rest of their six-row block"; return; }
  white_rows "$work/shot.png" 1200 >"$work/window-rows"
  cmp -s "$work/window-rows" "$work/picture-rows" ||
    echo "white rows differ: window $(tr '\n' ' ' <"$work/window-rows"), picture $(tr '\n' ' ' <"$work/picture-rows")"
}
# A screenshot may catch the window between two updates of one frame, or with a picture still
# drawn for the old size (a 4:3 window has no bars to tell): screenshots are taken until one
# shows a whole picture.
tries=0
until fault=$(rows_fault) && [ -z "$fault" ]; do
  [ "$tries" -lt 600 ] || fail "$fault"
  running || fail "the intro ended (stderr: $(cat "$work/stderr"))"
  import -window "$wid" "$work/shot.png"
  tries=$((tries + 1))
done
expect_letterboxed "$work/shot.png" "window six times as tall"
key_ends_intro space
echo "ok: six equal rows per VGA row ($(wc -l <"$work/window-rows") white rows)"
