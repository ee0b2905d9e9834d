#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Append-only and immutable folders and files (chattr +a, +i), which refuse the rename that puts
# a new file in place and keep whatever is made in them, and another user's program in a sticky
# folder: set and the renderer say so before they write anything, end with exit code 1, and
# leave the old files as they were and no copy beside them. Where the temporary folder's file
# system keeps no such flags, the test makes an ext4 image and mounts it in a mount namespace of
# its own (as root); else it skips.
if [ -z "${FIXED_FOLDERS_MOUNTED:-}" ]; then
  probe=$(mktemp -d)
  if ! chattr +a "$probe" 2>/dev/null; then
    rmdir "$probe"
    [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && command -v mkfs.ext4 >/dev/null ||
      { echo "skip: the temporary folder keeps no chattr flags, and no ext4 image can be mounted (needs root, unshare, mkfs.ext4)"; exit 77; }
    image=$(mktemp)
    rc=0
    truncate -s 32M "$image" && mkfs.ext4 -q -F "$image" &&
      FIXED_FOLDERS_MOUNTED=$image unshare --mount --propagation private bash "$0" "$@" || rc=$?
    rm -f "$image"
    exit "$rc"
  fi
  chattr -a "$probe"
  rmdir "$probe"
else
  mount_point=$(mktemp -d)
  mount -o loop "$FIXED_FOLDERS_MOUNTED" "$mount_point" ||
    { echo "skip: the ext4 image cannot be mounted"; rmdir "$mount_point"; exit 77; }
  export TMPDIR=$mount_point
fi
source "$(dirname "$0")/lib.sh"
# Flags first, or the folder cannot be removed; then the image it lay on.
at_exit 'chattr -R -a -i "$work" 2>/dev/null; rm -rf "$work"
  [ -z "${mount_point:-}" ] || { umount "$mount_point" && rmdir "$mount_point"; }'

tool=$PROMOSCREEN_MESSAGE
printf 'Fixed folders      ' >"$work/msg.txt"
mkdir "$work/frames"
"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 0-1 --out "$work/frames" ||
  fail "cannot render the frames to render again"

# what|folder flag|program flag|the reason after "cannot put a new file at PROGRAM: "
SET_CASES=(
  "an append-only folder|+a||its folder $work/bin is append-only (chattr +a)"
  "an immutable folder|+i||its folder $work/bin is immutable (chattr +i)"
  "an immutable program||+i|the file there is immutable (chattr +i)"
  "an append-only program||+a|the file there is append-only (chattr +a)"
)
for row in "${SET_CASES[@]}"; do
  IFS='|' read -r what folder_flag program_flag reason <<<"$row"
  chattr -R -a -i "$work/bin" 2>/dev/null || true
  rm -rf "${work:?}/bin"
  mkdir "$work/bin"
  cp "$PROMOSCREEN" "$work/bin/promoscreen"
  [ -z "$program_flag" ] || chattr "$program_flag" "$work/bin/promoscreen"
  [ -z "$folder_flag" ] || chattr "$folder_flag" "$work/bin"
  rc=0
  "$tool" set "$work/msg.txt" "$work/bin/promoscreen" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "set in $what: exit code $rc (stderr: $(cat "$work/stderr"))"
  [ "$(cat "$work/stderr")" = "promoscreen-message: cannot put a new file at $work/bin/promoscreen: $reason" ] ||
    fail "set in $what: $(cat "$work/stderr")"
  cmp -s "$PROMOSCREEN" "$work/bin/promoscreen" || fail "set in $what changed the program"
  [ "$(ls -A "$work/bin")" = promoscreen ] || fail "set in $what left: $(ls -A "$work/bin")"
done

# Another user's program in a sticky folder, writable by all as /tmp is, cannot be replaced by
# the user nobody either.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chattr -R -a -i "$work/bin"
  rm -rf "${work:?}/bin"
  mkdir -m 1777 "$work/bin"
  chmod 755 "$work"
  cp "$PROMOSCREEN" "$work/bin/promoscreen"
  cp "$tool" "$work/tool"
  chmod 666 "$work/bin/promoscreen"
  chmod 644 "$work/msg.txt"
  rc=0
  setpriv --reuid=65534 --regid=65534 --clear-groups "$work/tool" set "$work/msg.txt" "$work/bin/promoscreen" \
    2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "set of another user's program in a sticky folder: exit code $rc"
  [ "$(cat "$work/stderr")" = "promoscreen-message: cannot put a new file at $work/bin/promoscreen: the file there belongs to another user, in a sticky folder" ] ||
    fail "set of another user's program in a sticky folder: $(cat "$work/stderr")"
  cmp -s "$PROMOSCREEN" "$work/bin/promoscreen" || fail "set in a sticky folder changed the program"
  [ "$(ls -A "$work/bin")" = promoscreen ] || fail "set in a sticky folder left: $(ls -A "$work/bin")"
else
  skipped="another user's program in a sticky folder (needs root and setpriv)"
fi

# Frames rendered again into an append-only folder cannot replace the old ones; new frames can
# still be added there.
chattr +a "$work/frames"
cp -a "$work/frames" "$work/frames-before"
rc=0
"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 0-1 --out "$work/frames" 2>"$work/stderr" || rc=$?
[ "$rc" -eq 1 ] || fail "a render over frames in an append-only folder: exit code $rc"
grep -qF "cannot put a new file at $work/frames/frame-0000" "$work/stderr" &&
  grep -qF "its folder $work/frames is append-only (chattr +a)" "$work/stderr" ||
  fail "a render over frames in an append-only folder: $(cat "$work/stderr")"
diff -r "$work/frames-before" "$work/frames" >&2 || fail "the render changed the append-only folder"
"$PROMOSCREEN_RENDER" --exe "$PROMOSCREEN" --frames 2 --out "$work/frames" 2>"$work/stderr" ||
  fail "a new frame in an append-only folder: $(cat "$work/stderr")"
[ "$(find "$work/frames" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')" = "frame-00000.png frame-00001.png frame-00002.png " ] ||
  fail "an append-only folder holds: $(ls -A "$work/frames")"
if [ -n "${skipped:-}" ]; then
  echo "the other cases passed; skipped: $skipped"
  exit 77
fi
echo "ok: fixed folders"
