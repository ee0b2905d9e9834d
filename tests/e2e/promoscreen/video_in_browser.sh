#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen-render's WebM in a real headless Chromium: it plays, shows 4:3, lasts its frames'
# time, and a seek lands where it was asked to, with a frame to show.
source "$(dirname "$0")/lib.sh"
needs_chromium

"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 0-200 --video "$work/intro.webm" >"$work/out" 2>&1 ||
  fail "WebM: $(cat "$work/out")"
played=$(python3 "$(dirname "$0")/chromium_page.py" seeks "file://$work/intro.webm" 2.0) ||
  fail "the browser cannot seek in the WebM"
# 201 frames: the last shown at 2.854 s, for one retrace period (14 ms).
expected='{"duration": 2.868, "reached": 2, "seekable_end": 2.868, "width": 1280, "height": 960}'
[ "$played" = "$expected" ] || fail "the WebM in the browser: $played, expected $expected"
echo "ok: the WebM in a browser"
