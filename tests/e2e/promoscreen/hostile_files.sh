#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Files that are no promoscreen or no message file: endless devices, FIFOs without a writer, a
# huge file, a directory. The message tool refuses each at once with exit code 1 and a message
# naming it, never waits, never reads more than it needs, and leaves the program as it was. Run
# as root, it reads from no named device or FIFO at all, only from its own descriptors.
source "$(dirname "$0")/lib.sh"

tool=$PROMOSCREEN_MESSAGE exe="$work/promoscreen"
cp "$PROMOSCREEN" "$exe"
cp "$exe" "$work/before"
printf 'A new message\n' >"$work/message.txt"
mkfifo "$work/fifo"
truncate -s 65M "$work/huge"
mkdir "$work/directory"

# refused WHAT COMMAND...: exit code 1 and a message naming WHAT (within a minute: a bound
# that only catches a hang)
refused() {
  local what=$1 rc=0
  shift
  timeout 60 "$tool" "$@" >"$work/stdout" 2>"$work/stderr" || rc=$?
  [ "$rc" -ne 124 ] || fail "$tool $*: still running after 60 s"
  [ "$rc" -eq 1 ] || fail "$tool $*: exit code $rc, expected 1 (stderr: $(cat "$work/stderr"))"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -qF "promoscreen-message: $what" "$work/stderr" ||
    fail "$tool $*: the message does not name $what: $(cat "$work/stderr")"
  cmp -s "$exe" "$work/before" || fail "$tool $*: the program changed"
}

if [ "$(id -u)" -eq 0 ]; then
  device_refused="/dev/zero is a device; root reads none"
  fifo_refused="$work/fifo is a pipe of user 0 (root); root reads none, as its writer decides whether it ever answers"
  endless=/dev/stdin
else
  device_refused="/dev/zero: not a regular file"
  fifo_refused="$work/fifo: not a regular file"
  endless=/dev/zero
fi
refused "$device_refused" show /dev/zero
refused "$device_refused" set "$work/message.txt" /dev/zero
[ "$(id -u)" -eq 0 ] || refused "$work/fifo: not a regular file" show "$work/fifo"
refused "$fifo_refused" set "$work/message.txt" "$work/fifo"
refused "$work/directory: not a regular file" show "$work/directory"
refused "$work/directory: not a regular file" set "$work/message.txt" "$work/directory"
refused "$work/huge: larger than 64 MiB" show "$work/huge"
refused "$work/huge: larger than 64 MiB" set "$work/message.txt" "$work/huge"
refused "$endless: the message has more than 5000 characters" set "$endless" "$exe" </dev/zero
refused "$endless: the message has more than 5000 bytes" set --bytes "$endless" "$exe" </dev/zero
if [ "$(id -u)" -eq 0 ]; then
  refused "$fifo_refused" show "$work/fifo"
  refused "$fifo_refused" set "$work/fifo" "$exe"
else
  refused "$work/fifo: a pipe that nothing was written to" set "$work/fifo" "$exe"
fi

# A message that does come through a pipe is taken.
printf 'Piped message\r\n' | "$tool" set /dev/stdin "$exe" || fail "a piped message was refused"
[ "$("$tool" show "$exe")" = "Piped message" ] || fail "show after a piped set: $("$tool" show "$exe")"
echo "ok: hostile files"
