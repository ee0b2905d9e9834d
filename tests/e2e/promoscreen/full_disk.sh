#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The message tool on a full file system (a small tmpfs, mounted in a private mount namespace):
# show and set end with exit code 1 and the reason, and set leaves the program as it was and no
# temporary file beside it.
if [ -z "${PROMOSCREEN_E2E_PRIVATE_MOUNTS:-}" ]; then
  if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "skip: cannot make a private mount namespace for a small tmpfs (needs root)"
    exit 77
  fi
  PROMOSCREEN_E2E_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

tool=$PROMOSCREEN_MESSAGE disk="$work/disk"
mkdir "$disk"
size=$(stat -c %s "$PROMOSCREEN")
# Room for the program and a little more, not for a second copy of it.
mount -t tmpfs -o size=$(((size / 4096 + 8) * 4096)) tmpfs "$disk" ||
  skip "cannot mount a tmpfs"
at_exit 'umount "$disk"'
exe="$disk/promoscreen"
cp "$PROMOSCREEN" "$exe"
cp "$exe" "$work/before"
printf 'A message that does not fit\n' >"$work/message.txt"

rc=0
"$tool" set "$work/message.txt" "$exe" 2>"$work/stderr" || rc=$?
[ "$rc" -eq 1 ] && grep -qF "cannot write $exe: No space left on device" "$work/stderr" ||
  fail "set on a full disk: exit code $rc, stderr: $(cat "$work/stderr")"
cmp -s "$exe" "$work/before" || fail "set on a full disk changed the program"
[ "$(ls -A "$disk")" = promoscreen ] || fail "set on a full disk left: $(ls -A "$disk")"

dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
rc=0
"$tool" show "$exe" >"$disk/shown" 2>"$work/stderr" || rc=$?
[ "$rc" -eq 1 ] && grep -qF "standard output: No space left on device" "$work/stderr" ||
  fail "show into a full disk: exit code $rc, stderr: $(cat "$work/stderr")"
echo "ok: full disk"
