#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Any bytes in the configuration or the command tail end in a screen and its exit code.
source "$(dirname "$0")/lib.sh"

# Runs on the configuration file given and expects exit code $2 and its screen.
expect_outcome() {
  local what=$1 number=$2
  run_kalendix
  expect_status "$number" "$what"
  case $number in
    0) grep -q '^ KALENDIX Version 1.0' "$WORK/screen" || fail "$what: no completion report" ;;
    1) grep -q 'Configurations file' "$WORK/screen" || fail "$what: no missing-configuration screen" ;;
    *) expect_screen "$(error_screen "$number")" "$what" ;;
  esac
}

head -c 3000000 /dev/zero | tr '\0' a >KALENDIX.CFG
expect_outcome "3 MB without a line end" 62

head -c 100000 /dev/zero >KALENDIX.CFG
expect_outcome "NUL bytes only" 62

# Thirteen lines of NUL bytes: the directory cannot be found.
: >KALENDIX.CFG
for _ in {1..13}; do printf 'x\0y\r\n' >>KALENDIX.CFG; done
expect_outcome "NUL bytes in every value" 76

# A NUL inside the bulletin file name is a bad file name, never a shorter one.
values=("${GERMAN[@]}")
write_config KALENDIX.CFG "${values[@]:0:3}"
printf 'TODAY.TXT\0.evil\r\n' >>KALENDIX.CFG
write_config tail.cfg "${values[@]:4}"
cat tail.cfg >>KALENDIX.CFG
expect_outcome "NUL in bulletinFile" 64
[ -z "$(ls -A "$WORK/BBS/BULL")" ] || fail "a NUL in the name created $(ls -A "$WORK/BBS/BULL")"

# Bytes 128-255 in every value: no drive letter, so 76.
: >KALENDIX.CFG
for _ in {1..13}; do
  for byte in $(seq 128 255); do printf '%b' "\\x$(printf %x "$byte")"; done >>KALENDIX.CFG
  printf '\r\n' >>KALENDIX.CFG
done
expect_outcome "bytes 128-255" 76

# High bytes in the texts go into the bulletin unchanged.
values[6]=$'Gr\x81\xe1e \xff\x01'
write_config KALENDIX.CFG "${values[@]}"
expect_outcome "bytes 128-255 in the event name" 0
grep -qa $'Tagen ist Gr\x81\xe1e \xff\x01\.' "$WORK/BBS/BULL/TODAY.TXT" || fail "the event name was changed"

# Control bytes in the command tail are shown as glyphs, never sent as escapes.
run_kalendix $'\e[31m\a\x01'
expect_status 1 "control bytes in the command tail"
grep -q $'\e\|\a' "$WORK/screen" && fail "escape or BEL in the plain-text screen"
grep -q 'Configurations file ←\[31M•☺ not found!' "$WORK/screen" || fail "control bytes not shown as glyphs"

run_kalendix "$(head -c 20000 /dev/zero | tr '\0' x)"
expect_status 1 "a very long command tail"
echo "bad input: ok"
