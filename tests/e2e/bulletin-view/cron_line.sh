#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The cron line of docs/bulletin-view.md: kalendix writes today's bulletin, and bulletin-view its
# web page and its preview; each shows the bulletin's text in the colours of its codes.
source "$(dirname "$0")/lib.sh"
command -v python3 >/dev/null || skip "no python3"
KALENDIX=$2

mkdir -p BBS/BULL www
dos_dir="C:${WORK//\//\\}\\BBS\\BULL"
for value in 'Daily info' reserved "$dos_dir" TODAY.TXT E 24.12 Christmas @X07 \
  '@X0BEnjoy your visit!' @X07 @X09 @X0E @X0F; do
  printf '%s\r\n' "$value"
done >kalendix.cfg

set +e
"$KALENDIX" kalendix.cfg >/dev/null 2>"$WORK/stderr" </dev/null &&
  "$VIEW" --html BBS/BULL/TODAY.TXT >www/today.html 2>>"$WORK/stderr"
status=$?
set -e
[ "$status" -eq 0 ] || fail "the cron line ended with $status: $(cat "$WORK/stderr")"
[ ! -s "$WORK/stderr" ] || fail "the cron line wrote to standard error: $(cat "$WORK/stderr")"
expected=$(cells expected BBS/BULL/TODAY.TXT)
[ "$(wc -l <<<"$expected")" -ge 18 ] || fail "kalendix wrote no bulletin: $expected"
expect_cells "today.html" html www/today.html "$expected"

run_view BBS/BULL/TODAY.TXT --ansi
expect_success "the preview"
expect_cells "the preview" ansi "$WORK/stdout" "$expected"
echo "cron line: ok"
