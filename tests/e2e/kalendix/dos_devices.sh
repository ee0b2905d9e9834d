#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# DOS device names as the bulletin's name, as DOS takes them in any folder, case and extension:
# NUL takes the bulletin and keeps nothing (exit code 0, the report as usual, no file made and no
# old one touched); CON, PRN, AUX, COM1-COM9, LPT1-LPT9 and CLOCK$ are no files and are refused
# with error 64 and a line that names the device. A folder that does not exist is still one.
source "$(dirname "$0")/lib.sh"

listing() { (cd "$WORK/BBS/BULL" && find . -mindepth 1 | sort); }
printf 'an old bulletin' >"$WORK/BBS/BULL/TODAY.TXT"
before=$(listing)

for name in NUL nul Nul.txt NUL.TXT; do
  write_config KALENDIX.CFG "${GERMAN[@]:0:3}" "$name" "${GERMAN[@]:4}"
  run_kalendix
  expect_status 0 "$name as the bulletin"
  grep -qF " File $BULLETIN_DIR\\$name erstellt." "$WORK/screen" || { show_output; fail "$name: no report"; }
  [ "$(listing)" = "$before" ] || fail "$name made files: $(listing)"
  [ "$(cat "$WORK/BBS/BULL/TODAY.TXT")" = "an old bulletin" ] || fail "$name changed another file"
done

for name in CON con.txt PRN AUX COM1 com9 LPT1 LPT9 CLOCK\$; do
  device=${name%%.*}
  device=${device^^}
  write_config KALENDIX.CFG "${GERMAN[@]:0:3}" "$name" "${GERMAN[@]:4}"
  run_kalendix
  expect_status 64 "$name as the bulletin"
  expect_notice "kalendix: error 64 (bad file name): $BULLETIN_DIR\\$name names the DOS device $device, which is no file; the bulletin goes into a file, or to NUL, which keeps nothing" "$name"
  [ "$(listing)" = "$before" ] || fail "$name made files: $(listing)"
done

# Names that only look like devices are files.
for name in COM10 NULL CONFIG.TXT TODAY.NUL; do
  write_config KALENDIX.CFG "${GERMAN[@]:0:3}" "$name" "${GERMAN[@]:4}"
  run_kalendix
  expect_status 0 "$name as the bulletin"
  [ -s "$WORK/BBS/BULL/$name" ] || fail "$name: no bulletin"
  rm "$WORK/BBS/BULL/$name"
done

# NUL in a folder that does not exist: the folder is missing all the same (76), as in DOS.
write_config KALENDIX.CFG "${GERMAN[@]:0:2}" "$BULLETIN_DIR\\NONE" NUL "${GERMAN[@]:4}"
run_kalendix
expect_status 76 "NUL in a missing folder"
[ ! -e "$WORK/BBS/BULL/NONE" ] || fail "a folder was made"
finish "DOS devices"
