#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# set stopped while its new program is half written (held inside its fsync by a preloaded
# helper): SIGINT, SIGTERM and SIGHUP end it by that signal, with the program as it was and no
# temporary file beside it; the temporary file a SIGKILL leaves is removed by the next set, which
# succeeds.
source "$(dirname "$0")/lib.sh"

tool=$PROMOSCREEN_MESSAGE bin="$work/bin" exe="$work/bin/promoscreen"
mkdir "$bin"
cp "$PROMOSCREEN" "$exe"
cp "$exe" "$work/before"
printf 'Interrupted message\n' >"$work/message.txt"
temporaries() { find "$bin" -name '.promoscreen.new-*'; }

set_is_held() {
  kill -0 "$pid" 2>/dev/null || fail "set ended before its fsync (stderr: $(cat "$work/stderr"))"
  [ -e "$work/ready" ]
}

# Starts set held in its fsync and waits until it is there; sets pid. The shell starts
# background jobs with SIGINT ignored, which the tool would keep: env gives the signals back.
start_held_set() {
  rm -f "$work/ready"
  STALL_FSYNC_READY="$work/ready" \
    env --default-signal=INT,TERM,HUP LD_PRELOAD="$STALL_FSYNC" "$tool" set "$work/message.txt" "$exe" 2>"$work/stderr" &
  pid=$!
  wait_for 60 set_is_held || { kill -KILL "$pid"; fail "set never reached its fsync"; }
  [ -n "$(temporaries)" ] || fail "no temporary file while set writes"
}

for signal in INT TERM HUP; do
  start_held_set
  kill -s "$signal" "$pid"
  rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq $((128 + $(kill -l "$signal"))) ] ||
    fail "SIG$signal: exit code $rc (stderr: $(cat "$work/stderr"))"
  cmp -s "$exe" "$work/before" || fail "SIG$signal: the program changed"
  [ -z "$(temporaries)" ] || fail "SIG$signal left $(temporaries)"
done

start_held_set
kill -KILL "$pid"
wait "$pid" || true
[ "$(temporaries | wc -l)" -eq 1 ] || fail "SIGKILL left no temporary file to clean up"
cmp -s "$exe" "$work/before" || fail "SIGKILL: the program changed"
"$tool" set "$work/message.txt" "$exe" 2>"$work/stderr" ||
  fail "set after a killed set failed: $(cat "$work/stderr")"
[ "$("$tool" show "$exe")" = "Interrupted message" ] || fail "the later set did not set the message"
[ -z "$(temporaries)" ] || fail "the later set left $(temporaries)"
echo "ok: interrupted set"
