#!/usr/bin/env bash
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
