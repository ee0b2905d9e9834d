#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# An older, longer bulletin is replaced whole; the completion report as plain text in a pipe.
source "$(dirname "$0")/lib.sh"

head -c 5000 /dev/urandom >"$WORK/BBS/BULL/today.txt"
write_config KALENDIX.CFG "${GERMAN[@]}"
run_kalendix
expect_status 0 "over a longer bulletin"
expect_bulletin "$WORK/BBS/BULL/today.txt" "$HERE/german_example.txt" 768
[ ! -e "$WORK/BBS/BULL/TODAY.TXT" ] || fail "a second bulletin was created beside today.txt"

# The report names the file as configured; its credit line is the bulletin's line 19.
credit=$(sed -n 19p "$WORK/BBS/BULL/today.txt" | tr -d '\r' | sed 's/ *$//')
expected=$(printf '%s\n' "$RULE" ' KALENDIX Version 1.0' " File $BULLETIN_DIR\\TODAY.TXT erstellt." "$credit" "$RULE")
[ "$(cat "$WORK/screen")" = "$expected" ] || {
  diff -u <(printf '%s\n' "$expected") "$WORK/screen" >&2
  fail "German completion report"
}
grep -q $'\e\|\a' "$WORK/screen" && fail "escape or BEL in the plain-text screen"

# English, with a bulletinDir that ends with a backslash and is spelled in other case.
values=("${GERMAN[@]}")
values[2]="$(dos_path "$WORK/bbs/bull")\\"
values[4]=E
write_config KALENDIX.CFG "${values[@]}"
run_kalendix | cat
expect_status 0 "English report"
expected=$(printf '%s\n' "$RULE" ' KALENDIX Version 1.0' " File ${values[2]}\\TODAY.TXT created." "$credit" "$RULE")
[ "$(cat "$WORK/screen")" = "$expected" ] || {
  diff -u <(printf '%s\n' "$expected") "$WORK/screen" >&2
  fail "English completion report"
}
[ "$(wc -l <"$WORK/screen")" -eq 5 ] || fail "the report has blank rows at its end"
echo "bulletin output: ok"
