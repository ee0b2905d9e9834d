#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The intro's web page as a sysop makes it and a caller opens it: promoscreen-message set, then
# promoscreen-render --web; the page from disk in a real headless Chromium: its frames pixel for
# pixel against the renderer's pictures, scaled sizes against the window's scaler (in the canvas,
# and on the screen), its pace by its own clock, its controls, a message with Latin-1 letters,
# its size; and --web where the page was not built.
source "$(dirname "$0")/lib.sh"

browse() { python3 "$(dirname "$0")/chromium_page.py" "$@"; }
page_of() { printf 'file://%s/index.html%s' "$1" "${2:-}"; }

# Without the page beside it, --web says what is missing, with exit code 1, and writes nothing.
mkdir -p "$work/bare/bin"
cp "$PROMOSCREEN" "$PROMOSCREEN_RENDER" "$work/bare/bin/"
rc=0
"$work/bare/bin/promoscreen-render" --web "$work/bare/site" 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] || fail "--web without the page: exit code $rc"
grep -q "the web page is not built.*emscripten" "$work/err" || fail "--web without the page: $(cat "$work/err")"
[ ! -e "$work/bare/site/index.html" ] || fail "--web without the page wrote index.html"

module="$(dirname "$PROMOSCREEN_RENDER")/../share/promoscreen/promoscreen-page.html"
[ -f "$module" ] || { echo "skip: the web page is not built (emscripten is not installed)"; exit 77; }
needs_chromium
command -v convert >/dev/null || { echo "skip: imagemagick is not installed"; exit 77; }

# The shipped message: one file, at most 64 KB compressed.
"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --web "$work/site" || fail "--web failed"
size=$(gzip -9 <"$work/site/index.html" | wc -c)
[ "$size" -le 65536 ] || fail "the page is $size bytes gzip-compressed, more than 64 KB"
echo "the page: $(wc -c <"$work/site/index.html") bytes, $size gzip-compressed"
! grep -Eq '(src|href)="(https?:)?//' "$work/site/index.html" || fail "the page refers to other files"

# frame_matches SITE EXE FRAME: the page's frame at 1:1 is the renderer's picture.
frame_matches() {
  local name
  name=$(printf 'frame-%05d.png' "$3")
  "$PROMOSCREEN_RENDER" --exe "$2" --frames "$3" --out "$work/png" || fail "render of frame $3"
  convert "$work/png/$name" -depth 8 rgba:"$work/want.raw"
  browse pixels "$(page_of "$1" "?frame=$3")" "$work/got.raw" || fail "frame $3 in the browser"
  cmp -s "$work/want.raw" "$work/got.raw" || fail "frame $3: the page's pixels differ from $name"
}
for frame in 0 1 200 400 1520; do frame_matches "$work/site" "$PROMOSCREEN" "$frame"; done
# ?frame takes what --frames takes: the last frame of the longest loop (4999 characters that
# never repeat) is drawn; beyond --frames' last frame the page plays the intro instead.
frame_matches "$work/site" "$PROMOSCREEN" 1000120
browse plays "$(page_of "$work/site" "?frame=10000000")" || fail "?frame=10000000 did not play the intro"

# A 700x500 canvas: the picture letterboxed and scaled as the window scales it.
"$SCALED_FRAME" "$PROMOSCREEN" 400 700 500 "$work/want.raw" || fail "the scaled reference"
browse pixels "$(page_of "$work/site" "?frame=400&width=700&height=500")" "$work/got.raw" ||
  fail "the scaled frame in the browser"
cmp -s "$work/want.raw" "$work/got.raw" || fail "700x500: the page's pixels differ from the window's"

# On the screen, as a caller sees it: the still frame of reduced motion fills the area above the
# play button as the window's scaler fills one of that size, black around the picture.
area=$(browse still "$(page_of "$work/site")" "$work/still.png") || fail "the still frame in the browser"
read -r width height left top <<<"$area"
"$SCALED_FRAME" "$PROMOSCREEN" 400 "$width" "$height" "$work/want.raw" || fail "the still reference"
convert "$work/still.png" -crop "${width}x${height}+${left}+${top}" -depth 8 rgba:"$work/got.raw"
cmp -s "$work/want.raw" "$work/got.raw" ||
  fail "the still frame on the screen (${width}x$height at $left,$top) differs from the window's"

# The pace: frames stepped = the page's paced time x 70.086, within one frame, over three
# seconds; without a stall, the paced time is all the time since the intro started. After the
# page's main thread was held up, and after it was hidden behind another tab, the intro goes on
# where it stood: the time is not paced, so no burst of frames follows. While hidden it takes no
# animation frames at all.
browse pace "$(page_of "$work/site")" 3 >"$work/pace" || fail "the pace in the browser"
python3 - "$work/pace" <<'PY' || fail "the pace: $(cat "$work/pace")"
import json, sys
run = json.load(open(sys.argv[1]))
for when in ("before", "after", "shown"):
    pace = run[when]
    due = pace["pacedMs"] * 70.086 / 1000
    print("%s: %d frames in %.1f ms paced (%.1f ms elapsed, %d resumes): %.2f due"
          % (when, pace["frames"], pace["pacedMs"], pace["elapsedMs"], pace["resumes"], due))
    assert abs(pace["frames"] - due) <= 1, "frames stepped differ from the time by more than one"
before, after = run["before"], run["after"]
assert before["resumes"] > 0 or abs(before["pacedMs"] - before["elapsedMs"]) < 0.01, "time lost"
unpaced = (after["elapsedMs"] - after["pacedMs"]) - (before["elapsedMs"] - before["pacedMs"])
# Animation frames are stamped with when their frame began, so a little of the stall is paced.
assert unpaced >= run["stallMs"] / 2, "the stall was caught up: only %.1f ms left out" % unpaced
hidden, still, shown = run["hidden"], run["whileHidden"], run["shown"]
assert still["callbacks"] - hidden["callbacks"] <= 1, "animation frames while hidden"
assert still["frames"] - hidden["frames"] <= 1, "frames stepped while hidden"
assert shown["resumes"] > still["resumes"], "the hidden time was not left out"
PY

# Modifier keys alone, a key, clicks and the play button, which covers no part of the picture.
browse controls "$(page_of "$work/site")" || fail "the page's controls"

# A message with Latin-1 letters, set into a copy of promoscreen as a sysop does.
mkdir -p "$work/latin/bin"
cp "$PROMOSCREEN" "$work/latin/bin/promoscreen"
printf '¡Grüße aus Köln! Señor Ñandú, ça va? Æsir ÄÖÜ äöü é à ¿½ £ ¥ ' >"$work/latin/message.txt"
"$PROMOSCREEN_MESSAGE" set "$work/latin/message.txt" "$work/latin/bin/promoscreen" ||
  fail "promoscreen-message set"
"$PROMOSCREEN_RENDER" --exe "$work/latin/bin/promoscreen" --web "$work/latin/site" ||
  fail "--web of the Latin-1 message"
frame_matches "$work/latin/site" "$work/latin/bin/promoscreen" 600
echo "PASS"
