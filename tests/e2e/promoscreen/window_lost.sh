#!/usr/bin/env bash
# A window that opens but can no longer be drawn into (SDL withholds its surface after the first)
# does not stay black: promoscreen says why in one line and ends with exit code 1.
SERVER_OPTIONS='-extension MIT-SHM' NEEDS_DISPLAY=1 source "$(dirname "$0")/lib.sh"

rc=0
LD_PRELOAD=$WITHHOLD_SURFACE timeout 60 "$PROMOSCREEN" >"$work/stdout" 2>"$work/stderr" </dev/null || rc=$?
[ "$rc" -ne 124 ] || fail "still running after 60 s with no window surface"
[ "$rc" -eq 1 ] || fail "exit code $rc (stderr: $(cat "$work/stderr"))"
expected='promoscreen: cannot draw into the window on the x11 display: the window surface is withheld'
[ "$(cat "$work/stderr")" = "$expected" ] || fail "standard error is $(cat -A "$work/stderr"), expected: $expected"
[ ! -s "$work/stdout" ] || fail "output on standard output: $(cat "$work/stdout")"
echo "ok: a window that can no longer be drawn into"
