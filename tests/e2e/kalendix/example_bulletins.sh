#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The German and English example bulletins byte for byte, and the working directory kalendix leaves behind.
source "$(dirname "$0")/lib.sh"

write_config KALENDIX.CFG "${GERMAN[@]}"
KALENDIX_CWD_PROBE=$WORK/cwd PRELOAD_INTO_KALENDIX=${CWD_PROBE} run_kalendix
expect_status 0 "German example"
expect_bulletin "$WORK/BBS/BULL/TODAY.TXT" "$HERE/german_example.txt" 768
if [ -n "$CWD_PROBE" ]; then
  [ "$(cat "$WORK/cwd")" = "$WORK/start" ] || fail "kalendix ended in $(cat "$WORK/cwd")"
fi

english=("${ENGLISH[@]}")
write_config english.cfg "${english[@]}"
run_kalendix english.cfg
expect_status 0 "English example"
expect_bulletin "$WORK/BBS/BULL/TODAY.TXT" "$HERE/english_example.txt" 750

# A lower-case "e" selects English too; the configuration file is found as ENGLISH.CFG.
english[4]=e
write_config english.cfg "${english[@]}"
run_kalendix english.cfg
expect_status 0 "English example with e"
expect_bulletin "$WORK/BBS/BULL/TODAY.TXT" "$HERE/english_example.txt" 750
echo "example bulletins: ok"
