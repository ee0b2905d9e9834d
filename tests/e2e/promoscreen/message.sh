#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen-message: show the shipped message, set a new one and show it back, the changed
# program still passing its check and running; and the texts and files that set refuses.
NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

mkdir "$work/bin"
cp "$PROMOSCREEN" "$PROMOSCREEN_MESSAGE" "$work/bin/"
tool="$work/bin/promoscreen-message" exe="$work/bin/promoscreen"
chmod 0750 "$exe"

# The shipped message: 190 printable characters, the last 17 blanks.
"$tool" show >"$work/shipped"
shipped=$(head -c -1 "$work/shipped")
[ "${#shipped}" -eq 190 ] || fail "shipped message has ${#shipped} characters"
[ "${shipped: -17}" = "                 " ] || fail "shipped message does not end in 17 blanks"
LC_ALL=C grep -q '[^ -~]' <<<"$shipped" && fail "shipped message is not printable ASCII"
grep -q 'MARLIN BBS' <<<"$shipped" || fail "shipped message does not name the board"

# Round trip; one trailing CR LF is dropped; the file keeps its permissions.
printf 'Welcome to the new MARLIN BBS message!   \r\n' >"$work/new.txt"
"$tool" set "$work/new.txt" || fail "set failed"
[ "$("$tool" show "$exe")" = "Welcome to the new MARLIN BBS message!   " ] || fail "show after set: $("$tool" show "$exe")"
[ "$(stat -c %a "$exe")" = 750 ] || fail "permissions changed to $(stat -c %a "$exe")"
[ -z "$(find "$work/bin" -name '.promoscreen.new-*')" ] || fail "a temporary file was left behind"
expect_intact "$exe"
start_intro "$exe"
key_ends_intro Return

# UTF-8: each character is stored as the byte of its glyph and shown back as UTF-8; --bytes
# stores and shows the bytes themselves. A character without a glyph is refused with its place.
printf 'Grüße aus dem Norden ☺ ⌂\n' >"$work/utf8.txt"
"$tool" set "$work/utf8.txt" "$exe" || fail "a UTF-8 message was refused"
[ "$("$tool" show "$exe")" = "Grüße aus dem Norden ☺ ⌂" ] || fail "UTF-8 show: $("$tool" show "$exe")"
[ "$("$tool" show --bytes "$exe" | od -An -tx1 | tr -d ' \n')" = "$(printf 'Gr\xfc\xdfe aus dem Norden \x01 \x7f\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "show --bytes: $("$tool" show --bytes "$exe" | od -An -tx1)"
printf 'Gr\xfc\xdfe\n' >"$work/latin1.txt"
"$tool" set --bytes "$work/latin1.txt" "$exe" || fail "set --bytes refused glyph bytes"
[ "$("$tool" show "$exe")" = "Grüße" ] || fail "show after set --bytes: $("$tool" show "$exe")"
expect_intact "$exe"
cp "$exe" "$work/before-utf8"
for case in 'Price €5|1:7: U+20AC has no glyph' 'Gr\xe4\xdfe|1:3: not UTF-8 (byte 0xE4)'; do
  printf '%b\n' "${case%%|*}" >"$work/bad.txt"
  rc=0
  "$tool" set "$work/bad.txt" "$exe" 2>"$work/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "set accepted '${case%%|*}' (exit code $rc)"
  grep -qF "$work/bad.txt:${case#*|}" "$work/err" || fail "refusing '${case%%|*}': $(cat "$work/err")"
  cmp -s "$exe" "$work/before-utf8" || fail "the program changed when refusing '${case%%|*}'"
done

# 5000 characters fit; the empty message is allowed too.
head -c 5000 /dev/zero | tr '\0' 'a' >"$work/long.txt"
"$tool" set "$work/long.txt" "$exe" || fail "a 5000-character message was refused"
[ "$("$tool" show "$exe" | head -c -1 | wc -c)" -eq 5000 ] || fail "5000 characters did not round-trip"
: >"$work/empty.txt"
"$tool" set "$work/empty.txt" "$exe" && [ -z "$("$tool" show "$exe")" ] || fail "empty message"
expect_intact "$exe"

# Refused: too long, a line break inside, a file that is not an intact promoscreen.
cp "$exe" "$work/before"
refuse() {  # refuse WHY ARGS...: set must fail with a message and leave the program as it was
  local why=$1 rc=0
  shift
  "$tool" set "$@" 2>"$work/err" || rc=$?
  [ "$rc" -ne 0 ] || fail "set accepted $why"
  [ -s "$work/err" ] || fail "no message when refusing $why"
  cmp -s "$exe" "$work/before" || fail "the program changed when refusing $why"
}
head -c 5001 /dev/zero | tr '\0' 'a' >"$work/too-long.txt"
refuse "5001 characters" "$work/too-long.txt" "$exe"
printf 'two\nlines\n' >"$work/two-lines.txt"
refuse "two lines" "$work/two-lines.txt" "$exe"
printf 'carriage\rreturn' >"$work/cr.txt"
refuse "a carriage return" "$work/cr.txt" "$exe"
for file in two-lines cr; do
  "$tool" set "$work/$file.txt" "$exe" 2>"$work/err" || true
  grep -q "^promoscreen-message: $work/$file.txt:1:[0-9]*: a line break (U+000[AD])" "$work/err" ||
    fail "the line break of $file.txt is not placed: $(cat "$work/err")"
done
# The pictures of 0Ah and 0Dh are glyphs like the other control pictures: stored as those bytes
# and shown back (show --bytes ends with its own line end).
printf 'a\342\227\231b\342\231\252c\n' >"$work/pictures.txt"  # a◙b♪c in UTF-8
"$tool" set "$work/pictures.txt" "$exe" || fail "set refused ◙ and ♪"
[ "$("$tool" show "$exe")" = 'a◙b♪c' ] || fail "◙ and ♪ came back as $("$tool" show "$exe")"
[ "$("$tool" show --bytes "$exe" | od -An -tx1 | tr -d ' ')" = 610a620d630a ] ||
  fail "◙ and ♪ are not stored as 0Ah and 0Dh"
cp "$exe" "$work/before"
refuse "a missing message file" "$work/missing.txt" "$exe"
cp /bin/true "$work/other"
cp "$work/other" "$work/other.before"
rc=0
"$tool" set "$work/new.txt" "$work/other" 2>"$work/err" || rc=$?
[ "$rc" -ne 0 ] && [ -s "$work/err" ] || fail "set accepted a program that is not promoscreen"
cmp -s "$work/other" "$work/other.before" || fail "set changed a program that is not promoscreen"
rc=0
"$tool" show "$work/other" >/dev/null 2>&1 || rc=$?
[ "$rc" -ne 0 ] || fail "show accepted a program that is not promoscreen"
rc=0
"$tool" frobnicate >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "an unknown command gave exit code $rc"
echo "ok: message tool"
