#!/usr/bin/env bash
# promoscreen in a real (virtual) X window: the picture, keys that end it and keys that do not,
# and Ctrl-C.
NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

count_pixels() {  # count_pixels PNG AWK-CONDITION-ON-r,g,b
  convert "$1" -depth 8 txt:- | awk -F'[(),]+' -v OFS=' ' \
    'NR > 1 { r = $3; g = $4; b = $5; if ('"$2"') n++ } END { print n + 0 }'
}

# The picture: the title's red-to-yellow rows and the white slogan.
start_intro "$PROMOSCREEN"
sleep 0.5
import -window "$wid" "$work/shot.png"
title=$(count_pixels "$work/shot.png" 'r >= 250 && b >= 8 && b <= 16 && g >= 8 && g <= 250')
white=$(count_pixels "$work/shot.png" 'r == 255 && g == 255 && b == 255')
[ "$title" -gt 3000 ] || fail "only $title pixels of the title's colours in the window"
[ "$white" -gt 300 ] || fail "only $white white pixels in the window"

# A wide window shows the 4:3 picture letterboxed: black bars left and right, the title between.
xdotool windowmove "$wid" 0 0 windowsize "$wid" 900 400
sleep 0.5
import -window "$wid" "$work/wide.png"
read -r width height < <(identify -format '%w %h\n' "$work/wide.png")
bar=$(((width - height * 4 / 3) / 2 - 2))
[ "$bar" -ge 50 ] || fail "window not made wide: ${width}x${height}"
convert "$work/wide.png" -crop "${bar}x${height}+0+0" "$work/left.png"
convert "$work/wide.png" -crop "${bar}x${height}+$((width - bar))+0" "$work/right.png"
for side in left right; do
  lit=$(count_pixels "$work/$side.png" 'r + g + b > 0')
  [ "$lit" -eq 0 ] || fail "$lit lit pixels in the $side bar of a wide window"
done
inside=$(count_pixels "$work/wide.png" 'r >= 250 && b >= 8 && b <= 16 && g >= 8 && g <= 250')
[ "$inside" -gt 1000 ] || fail "title missing in the letterboxed picture"

# A modifier alone is no key; the next ordinary key ends the intro.
xdotool key --window "$wid" shift ctrl alt
sleep 0.3
running || fail "a modifier key alone ended the intro"
key_ends_intro space

# A function key, and Ctrl-C in the starting terminal even as the window appears, end it the same
# way.
start_intro "$PROMOSCREEN"
key_ends_intro F1
start_intro "$PROMOSCREEN"
kill -INT "$pid"
wait_for_end 1
[ "$rc" -eq 0 ] || fail "exit code $rc after Ctrl-C"
[ ! -s "$work/stderr" ] || fail "unexpected output: $(cat "$work/stderr")"
echo "ok: window ($title title pixels, $white white)"
