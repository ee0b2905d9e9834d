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

# /dev/full refuses every write with ENOSPC.
values=("${GERMAN[@]}")
values[2]='C:\dev'
values[3]=full
write_config KALENDIX.CFG "${values[@]}"
run_kalendix
expect_status 61 "full disk"
expect_screen "$(error_screen 61)" "full disk"
expect_notice 'kalendix: error 61 (disk full: No space left on device): C:\dev\full' "full disk"

# A file-size limit (ulimit -f, in KiB) stops the bulletin like a full disk, keeping what fits.
values=("${GERMAN[@]}")
values[7]=$(printf '%*s' 1500 '' | tr ' ' x)
write_config KALENDIX.CFG "${values[@]}"
(ulimit -f 1 && run_kalendix && exit "$status") && status=0 || status=$?
expect_status 61 "file-size limit"
expect_screen "$(error_screen 61)" "file-size limit"
[ "$(stat -c %s "$WORK/BBS/BULL/TODAY.TXT")" -eq 1024 ] || fail "the limited bulletin is not 1024 bytes"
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
