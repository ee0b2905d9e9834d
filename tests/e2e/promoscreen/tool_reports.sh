#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The tools say in one line on standard output what they wrote where: promoscreen-message set
# (in place and --to) and promoscreen-render (--out, --video, --web); --quiet leaves the line
# out; show keeps its standard output for the message alone and refuses --quiet.
source "$(dirname "$0")/lib.sh"

mkdir "$work/bin"
cp "$PROMOSCREEN" "$PROMOSCREEN_MESSAGE" "$work/bin/"
tool="$work/bin/promoscreen-message" exe="$work/bin/promoscreen"
printf 'Reports tell what was written.   ' >"$work/msg.txt"

# expect_line WHAT EXPECTED: the command's standard output ($work/out) is that one line and its
# standard error ($work/err) is empty.
expect_line() {
  [ "$(cat "$work/out")" = "$2" ] || fail "$1: standard output is $(cat -A "$work/out"), expected: $2"
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$1: more than one line: $(cat -A "$work/out")"
  [ ! -s "$work/err" ] || fail "$1: standard error: $(cat "$work/err")"
}
expect_silent() {
  [ ! -s "$work/out" ] && [ ! -s "$work/err" ] ||
    fail "$1 under --quiet: output $(cat -A "$work/out") $(cat -A "$work/err")"
}

"$tool" set "$work/msg.txt" "$exe" >"$work/out" 2>"$work/err" || fail "set: $(cat "$work/err")"
expect_line "set" "$exe now scrolls the 33 characters of $work/msg.txt"
"$tool" set "$work/msg.txt" "$exe" --to "$work/copy" >"$work/out" 2>"$work/err" || fail "set --to: $(cat "$work/err")"
expect_line "set --to" "$work/copy now scrolls the 33 characters of $work/msg.txt"
[ "$("$tool" show "$work/copy")" = "Reports tell what was written.   " ] || fail "set --to did not write the copy"
for args in "--quiet $work/msg.txt $exe" "--bytes --quiet $work/msg.txt $exe" "--quiet $work/msg.txt $exe --to $work/copy2"; do
  read -r -a words <<<"$args"
  "$tool" set "${words[@]}" >"$work/out" 2>"$work/err" || fail "set $args: $(cat "$work/err")"
  expect_silent "set $args"
done
[ "$("$tool" show "$work/copy2")" = "Reports tell what was written.   " ] || fail "set --quiet --to did not write the copy"
rc=0
"$tool" show --quiet "$exe" >"$work/out" 2>"$work/err" || rc=$?
[ "$rc" -eq 2 ] && [ ! -s "$work/out" ] || fail "show --quiet: exit code $rc, output $(cat "$work/out")"
"$tool" show "$exe" >"$work/out" 2>"$work/err"
[ "$(cat "$work/out")" = "Reports tell what was written.   " ] || fail "show printed more than the message"

# A report that standard output cannot take loses only the report.
rc=0
"$tool" set "$work/msg.txt" "$exe" --to "$work/copy3" >/dev/full 2>"$work/err" || rc=$?
[ "$rc" -eq 0 ] || fail "set with a full standard output: exit code $rc"
[ "$(cat "$work/err")" = "promoscreen-message: standard output: No space left on device; $work/copy3 was written, this report is lost" ] ||
  fail "set with a full standard output: $(cat "$work/err")"

[ -n "${PROMOSCREEN_RENDER:-}" ] || { echo "skip: the renderer is not built"; exit 77; }
render() { "$PROMOSCREEN_RENDER" --exe "$exe" "$@" >"$work/out" 2>"$work/err" || fail "render $*: $(cat "$work/err")"; }
render --frames 400 --out "$work/one"
expect_line "--out, one frame" "wrote frame 400 to $work/one/frame-00400.png"
render --frames 8-10 --out "$work/three"
expect_line "--out, a range" "wrote 3 frames (8-10) to $work/three/frame-00008.png ... frame-00010.png"
[ "$(ls "$work/three")" = "$(printf 'frame-00008.png\nframe-00009.png\nframe-00010.png')" ] || fail "--out wrote $(ls "$work/three")"
render --frames 0-3 --video "$work/short.apng"
expect_line "--video" "wrote 4 frames (0-3) as one animation to $work/short.apng"
render --quiet --frames 0-3 --video "$work/quiet.apng"
expect_silent "--video"
[ -s "$work/quiet.apng" ] || fail "--quiet --video wrote nothing"

module="$(dirname "$PROMOSCREEN_RENDER")/../share/promoscreen/promoscreen-page.html"
[ -f "$module" ] || { echo "skip: --web: the web page is not built (emscripten is not installed)"; exit 77; }
render --web "$work/site"
expect_line "--web" "wrote the intro's web page $work/site/index.html"
render --web "$work/quiet-site" --quiet
expect_silent "--web"
[ -s "$work/quiet-site/index.html" ] || fail "--quiet --web wrote no page"
echo "ok: the tools' reports"
