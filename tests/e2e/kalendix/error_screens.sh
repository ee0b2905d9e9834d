#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The error screen with its number, the exit code that carries it, and what is left on disk.
source "$(dirname "$0")/lib.sh"

write_config KALENDIX.CFG "${GERMAN[@]:0:12}"
run_kalendix
expect_status 62 "12 values"
expect_screen "$(error_screen 62)" "12 values"

expect_error_with 3 '\BBS' 76
expect_error_with 3 'D:\x' 76
expect_error_with 3 "$BULLETIN_DIR\\NOPE" 76
expect_error_with 3 '' 5
expect_error_with 3 "$BULLETIN_DIR\\*" 76
expect_error_with 4 '' 64
expect_error_with 4 'TO?AY.TXT' 64
expect_error_with 4 'NODIR\TODAY.TXT' 76
[ -z "$(ls -A "$WORK/BBS/BULL")" ] || fail "a failed run left files: $(ls -A "$WORK/BBS/BULL")"

mkdir "$WORK/BBS/BULL/TODAY.TXT"
expect_error_with 4 TODAY.TXT 75
rmdir "$WORK/BBS/BULL/TODAY.TXT"

# A device is never written, not even /dev/full (a full disk on a loop device:
# bulletin_replacement.sh).
values=("${GERMAN[@]}")
values[2]='C:\dev'
values[3]=full
write_config KALENDIX.CFG "${values[@]}"
run_kalendix
expect_status 75 "a device"
expect_screen "$(error_screen 75)" "a device"
expect_notice 'kalendix: error 75 (path/file access error): /dev/full is a device; a bulletin is never written onto one' "a device"

# A file-size limit (ulimit -f, in KiB) stops the bulletin like a full disk; yesterday's bulletin
# stays whole, and no part of today's is left.
echo "yesterday's bulletin" >"$WORK/BBS/BULL/TODAY.TXT"
values=("${GERMAN[@]}")
values[7]=$(printf '%*s' 1500 '' | tr ' ' x)
write_config KALENDIX.CFG "${values[@]}"
(ulimit -f 1 && run_kalendix && exit "$status") && status=0 || status=$?
expect_status 61 "file-size limit"
expect_screen "$(error_screen 61)" "file-size limit"
[ "$(cat "$WORK/BBS/BULL/TODAY.TXT")" = "yesterday's bulletin" ] || fail "the file-size limit cut yesterday's bulletin"
[ "$(ls -A "$WORK/BBS/BULL")" = TODAY.TXT ] || fail "the file-size limit left $(ls -A "$WORK/BBS/BULL")"
rm -f "$WORK/BBS/BULL/TODAY.TXT"

# A read-only bulletin stays as it is for every user, root included.
echo "old bulletin" >"$WORK/BBS/BULL/TODAY.TXT"
chmod 444 "$WORK/BBS/BULL/TODAY.TXT"
write_config KALENDIX.CFG "${GERMAN[@]}"
run_kalendix
expect_status 75 "read-only bulletin"
expect_screen "$(error_screen 75)" "read-only bulletin"
[ "$(cat "$WORK/BBS/BULL/TODAY.TXT")" = "old bulletin" ] || fail "the read-only bulletin was changed"
if can_run_as_root "read-only bulletin as another user"; then
  chmod 755 "$WORK/start" "$WORK/BBS" "$WORK/BBS/BULL"
  chmod 644 KALENDIX.CFG
  run_kalendix_as $NOBODY
  expect_status 75 "read-only bulletin as nobody"
  expect_screen "$(error_screen 75)" "read-only bulletin as nobody"
  [ "$(cat "$WORK/BBS/BULL/TODAY.TXT")" = "old bulletin" ] || fail "the read-only bulletin was changed by nobody"
fi
finish "error screens"
