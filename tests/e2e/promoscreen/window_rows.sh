#!/usr/bin/env bash
# promoscreen in a window six times as tall as the VGA picture (1600x1200): each VGA row shows
# as six equal window rows, at the height where the renderer puts that row.
SCREEN_SIZE=1600x1200 NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

start_intro "$PROMOSCREEN"
xdotool windowmove "$wid" 0 0
xdotool windowsize "$wid" 1600 1200
expect_letterboxed_shot 1600x1200 "window six times as tall"

# One row of every six, enlarged back, is the whole picture again.
convert "$work/shot.png" -sample '1600x200!' -sample '1600x1200!' "$work/rows.png"
differ=$(compare -metric AE "$work/shot.png" "$work/rows.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "$differ pixels differ from the rest of their six-row block"

# The rows that hold the white slogan (above the scroller's band, which moves) are those of the
# renderer's picture, six window rows each.
white_rows() {  # white_rows PNG ROWS: the numbers of the rows with a white pixel, above the band
  convert "$1" -fill black +opaque white -scale "1x$2!" -sample '1x1200!' txt:- |
    awk -F'[,:]' 'NR > 1 && $2 < 942 && $0 !~ /#000000/ { print $2 }'
}
"$PROMOSCREEN_RENDER" --frames 0 --out "$work/frames" --exe "$PROMOSCREEN" >/dev/null
white_rows "$work/shot.png" 1200 >"$work/window-rows"
white_rows "$work/frames/frame-00000.png" 200 >"$work/picture-rows"
[ -s "$work/picture-rows" ] || fail "no white rows in the rendered picture"
cmp -s "$work/window-rows" "$work/picture-rows" ||
  fail "white rows differ: window $(tr '\n' ' ' <"$work/window-rows"), picture $(tr '\n' ' ' <"$work/picture-rows")"
key_ends_intro space
echo "ok: six equal rows per VGA row ($(wc -l <"$work/window-rows") white rows)"
