#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Dates past 2038, where a 32-bit time_t has run out: the leap day of 2040 and a day in 2106.
source "$(dirname "$0")/lib.sh"

# Expects the bulletin of the last run to hold every line given.
expect_lines() {
  local what=$1 line
  shift
  for line in "$@"; do
    tr -d '\r' <"$WORK/BBS/BULL/TODAY.TXT" | grep -qxF -- "$line" ||
      { cat "$WORK/BBS/BULL/TODAY.TXT" >&2; fail "$what: no line '$line'"; }
  done
}

write_config KALENDIX.CFG "${GERMAN[@]}"
set_fixed_date '2040-02-29 12:00:00'
run_kalendix
expect_status 0 "29 February 2040"
expect_lines "29 February 2040" \
  '                     Heute ist Mittwoch der 29. Februar 2040.' \
  '    Es ist der 60 Tag im Jahr. Es bleiben noch 306 Tage bis zum Jahresende.' \
  '                        In 299 Tagen ist Weihnachten.'

write_config KALENDIX.CFG "${ENGLISH[@]}"
set_fixed_date '2106-02-07 12:00:00'
run_kalendix
expect_status 0 "7 February 2106"
expect_lines "7 February 2106" \
  '                       Today is Sunday February 7. 2106' \
  '                     Day of the year 38  -  Days to go: 327 ' \
  '                       There are 320 days until Christmas.'
echo "far dates: ok"
