#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs started at once with a German and an English configuration for the same bulletin:
# afterwards the file is always one whole bulletin, never one spliced from two.
source "$(dirname "$0")/lib.sh"
ROUNDS=20
RUNS=6

write_config german.cfg "${GERMAN[@]}"
write_config english.cfg "${ENGLISH[@]}"

for round in $(seq "$ROUNDS"); do
  pids=()
  for run in $(seq "$RUNS"); do
    config=german.cfg
    [ $((run % 2)) -eq 0 ] && config=english.cfg
    "$AT_FIXED_DATE" "$KALENDIX" "$config" >"$WORK/out.$run" 2>"$WORK/err.$run" </dev/null &
    pids+=($!)
  done
  for run in $(seq "$RUNS"); do
    wait "${pids[run - 1]}" || { cat "$WORK/err.$run" >&2; fail "round $round: run $run failed"; }
  done
  bulletin=$WORK/BBS/BULL/TODAY.TXT
  if ! cmp -s "$bulletin" "$HERE/german_example.txt" &&
    ! cmp -s "$bulletin" "$HERE/english_example.txt"; then
    cat -A "$bulletin" >&2
    echo >&2
    fail "round $round: the bulletin is neither the German nor the English one ($(stat -c %s "$bulletin") bytes)"
  fi
done
echo "concurrent runs: ok ($ROUNDS rounds of $RUNS runs)"
