#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes that fail are failures: show into a full device or beyond the file-size limit, and set
# beyond the file-size limit, each end with exit code 1 and the reason, never with a signal,
# and set leaves the program as it was and no temporary file beside it.
source "$(dirname "$0")/lib.sh"

tool=$PROMOSCREEN_MESSAGE exe="$work/bin/promoscreen"
mkdir "$work/bin"
cp "$PROMOSCREEN" "$exe"
head -c 5000 /dev/zero | tr '\0' 'm' >"$work/long.txt"
"$tool" set "$work/long.txt" "$exe" || fail "cannot set a 5000-character message"
cp "$exe" "$work/before"

fails() {  # fails REASON COMMAND...: exit code 1 and the reason on standard error
  local reason=$1 rc=0
  shift
  "$@" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1 (stderr: $(cat "$work/stderr"))"
  grep -qF "$reason" "$work/stderr" || fail "$*: the reason is not '$reason': $(cat "$work/stderr")"
  cmp -s "$exe" "$work/before" || fail "$*: the program changed"
  [ -z "$(find "$work/bin" -name '.promoscreen.new-*')" ] || fail "$*: a temporary file was left"
}

show_into() { "$tool" show "$exe" >"$1"; }
fails "standard output: No space left on device" show_into /dev/full
limited() { (ulimit -f "$1" && shift && "$@"); }  # limited KIB COMMAND...
fails "standard output: File too large" limited 2 show_into "$work/shown"
printf 'Short\n' >"$work/short.txt"
fails "cannot write $exe: File too large" limited 64 "$tool" set "$work/short.txt" "$exe"
echo "ok: output failures"
