#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What stands on the bulletin's path decides whether kalendix writes there: its own link is
# followed, another user's link anywhere on the path, a pipe, a device or a hard link (to a file
# or to a link) that another user may have planted, and a read-only file stop the run untouched;
# another run holding the runs' lock, or a pipe that takes nothing, is waited for a bounded time,
# and another user's lock on the bulletin is no lock at all.
source "$(dirname "$0")/lib.sh"
BULL=$WORK/BBS/BULL
write_config KALENDIX.CFG "${GERMAN[@]}"

ln -s "$WORK/own-target" "$BULL/TODAY.TXT"
echo "an older and longer bulletin than the new one: $(printf '%900s' '')" >"$WORK/own-target"
run_kalendix
expect_status 0 "the running user's own link"
expect_bulletin "$WORK/own-target" "$HERE/german_example.txt" 768
[ -L "$BULL/TODAY.TXT" ] || fail "the running user's own link was replaced"
rm "$BULL/TODAY.TXT"

# As root: the board's user planted a link to a root-only file in a mode 700 folder.
if can_run_as_root "another user's link"; then
  mkdir -m 700 "$WORK/private"
  echo "root only" >"$WORK/private/secret"
  ln -s "$WORK/private/secret" "$BULL/TODAY.TXT"
  chown -h $NOBODY:$NOBODY "$BULL/TODAY.TXT"
  touch "$WORK/before"
  run_kalendix
  expect_status 75 "another user's link"
  expect_screen "$(error_screen 75)" "another user's link"
  expect_notice "kalendix: error 75 (path/file access error): $BULLETIN_DIR\\TODAY.TXT $(refused_link "$BULL/TODAY.TXT" $NOBODY)" "another user's link"
  [ "$(cat "$WORK/private/secret")" = "root only" ] || fail "the link's target was written"
  written=$(find "$WORK" -newer "$WORK/before" -type f ! -name stdout ! -name stderr ! -name screen ! -name notice)
  [ -z "$written" ] || fail "another user's link let something be written: $written"
  rm "$BULL/TODAY.TXT"
fi

# The DOS read-only bit in user.DOSATTRIB, in the forms the hidden bit is read in.
for attributes in 0x1 0x21; do
  echo "old bulletin" >"$BULL/TODAY.TXT"
  if setfattr -n user.DOSATTRIB -v "\"$attributes\"" "$BULL/TODAY.TXT" 2>/dev/null; then
    run_kalendix
    expect_status 75 "DOSATTRIB $attributes"
    [ "$(cat "$BULL/TODAY.TXT")" = "old bulletin" ] || fail "a bulletin marked read-only ($attributes) was changed"
  fi
  rm "$BULL/TODAY.TXT"
done

# The runs' lock, which another run holds: released within the wait (once the run has found it
# held), the run goes on and writes; held past it (five seconds), the run stops with 70 and leaves
# the file as it was.
cp "$KALENDIX_LOCK_PROBE" "$WORK/bin/lock_probe.so"
echo "another process's bulletin" >"$BULL/TODAY.TXT"
LOCK=$(run_lock_path "$BULL")
{ mkdir -p "$(dirname "$LOCK")" && chmod 700 "$(dirname "$LOCK")"; } || fail "cannot make the runs' lock folder $(dirname "$LOCK")"
exec 9>"$LOCK"
flock -x 9
(
  wait_for 60 test -e "$WORK/refused" || true
  flock -u 9
) &
releaser=$!
LOCK_PROBE_REFUSED=$WORK/refused PRELOAD_INTO_KALENDIX=$WORK/bin/lock_probe.so run_kalendix
wait $releaser
[ -e "$WORK/refused" ] || fail "the run never found the bulletin locked"
expect_status 0 "a lock released within the wait"
expect_bulletin "$BULL/TODAY.TXT" "$HERE/german_example.txt" 768
[ ! -e "$LOCK" ] || fail "the run left its lock file $LOCK"
echo "another process's bulletin" >"$BULL/TODAY.TXT"
exec 9>"$LOCK"  # the run removed the file it held
flock -x 9
run_kalendix
expect_status 70 "a lock held past the wait"
expect_notice "kalendix: error 70 (permission denied): $BULL/TODAY.TXT is locked by another process" "a lock held past the wait"
[ "$(cat "$BULL/TODAY.TXT")" = "another process's bulletin" ] || fail "a locked bulletin was changed"
exec 9>&-
rm -f "$LOCK"
# As root, the way the board's user (here nobody) would attack a root cron job from the folder
# it owns on the bulletin's path. Root's bulletin goes to $BOARD/bull (named BULL in the
# configuration); $PRIVATE/TODAY.TXT and $WORK/victim are root's and must never change.
READER=
LOOP_DEVICE=
at_exit '[ -z "$READER" ] || kill "$READER"
  [ -z "$LOOP_DEVICE" ] || losetup -d "$LOOP_DEVICE"'
BOARD=$WORK/board
PRIVATE=$WORK/private  # made, mode 700, by the case of another user's link above
BOARD_DIR=$(dos_path "$BOARD/BULL")

plant_nothing() { :; }
plant_board_users_bulletin() { as_user $NOBODY sh -c 'echo "the board user'"'"'s" >"$1"' _ "$BOARD/bull/TODAY.TXT"; }
plant_twin() { as_user $NOBODY ln -s "$PRIVATE" "$BOARD/BULL"; }
plant_replaced_folder() { as_user $NOBODY sh -c 'mv "$1/bull" "$1/bull.old" && ln -s "$2" "$1/bull"' _ "$BOARD" "$PRIVATE"; }
plant_chain() {
  ln -s "$BOARD/current" "$BOARD/bull/TODAY.TXT"  # root's own link, made by the sysop
  as_user $NOBODY ln -s "$PRIVATE/TODAY.TXT" "$BOARD/current"
}
plant_fifo_with_stalled_reader() {
  as_user $NOBODY mkfifo "$BOARD/bull/TODAY.TXT"
  setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
    sh -c 'exec 8<>"$1"; exec tail --pid="$2" -f /dev/null' _ "$BOARD/bull/TODAY.TXT" "$$" &
  READER=$!
  wait_until "the board user's reader holds the pipe" test -e "/proc/$READER/fd/8"
}
# Another user's lock on root's bulletin, held for as long as the run may take.
plant_locked_bulletin() {
  echo "yesterday's" >"$BOARD/bull/TODAY.TXT"
  setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
    sh -c 'exec 8<"$1"; flock -x 8; exec tail --pid="$2" -f /dev/null' _ "$BOARD/bull/TODAY.TXT" "$$" </dev/null >/dev/null 2>&1 &
  READER=$!
  wait_until "the board user holds the bulletin locked" sh -c '! flock -n "$1" true' _ "$BOARD/bull/TODAY.TXT"
}
# What the board's user can do where the kernel's fs.protected_hardlinks is off: link root's
# file into its folder. Root makes the link for it (the setting does not bind root), and the
# machine's setting is left alone; a link has no owner, so the result is the same. `ln -P` links
# a symbolic link itself.
link_as_board_user() {
  ln -P "$1" "$BOARD/bull/TODAY.TXT"
}
plant_hard_link() { link_as_board_user "$WORK/victim"; }
# Root's own link to root's file, as the alternatives system keeps them.
plant_hard_link_to_roots_link() {
  ln -sfn "$WORK/victim" "$WORK/roots-link"
  link_as_board_user "$WORK/roots-link"
}
plant_hard_link_to_roots_fifo() {
  rm -f "$WORK/roots-fifo"
  mkfifo -m 600 "$WORK/roots-fifo"
  link_as_board_user "$WORK/roots-fifo"
}
# A block device of root's in a folder the board's user can reach (a chroot's /dev, say): a node
# for a loop device whose backing file stands in for a disk.
plant_hard_link_to_roots_disk() {
  mkdir -p "$WORK/chroot" && chmod 755 "$WORK/chroot"
  rm -f "$WORK/chroot/disk"
  mknod -m 600 "$WORK/chroot/disk" b "$((0x$(stat -c %t "$LOOP_DEVICE")))" "$((0x$(stat -c %T "$LOOP_DEVICE")))"
  link_as_board_user "$WORK/chroot/disk"
}
can_use_a_loop_device() {
  [ -n "$LOOP_DEVICE" ] && return 0
  truncate -s 1M "$WORK/disk.img"
  LOOP_DEVICE=$(losetup -f --show "$WORK/disk.img" 2>/dev/null) || LOOP_DEVICE=
  [ -n "$LOOP_DEVICE" ]
}

# what | planted by | exit code | what the failure line says after the name that failed
ATTACKS=(
  "no attack|plant_nothing|0|"
  "the board user's own bulletin|plant_board_users_bulletin|0|"
  "an exact-case twin of the folder|plant_twin|75|$BOARD_DIR $(refused_link "$BOARD/BULL" $NOBODY)"
  "the folder replaced by a link|plant_replaced_folder|75|$BOARD_DIR $(refused_link "$BOARD/bull" $NOBODY)"
  "root's link to another user's link|plant_chain|75|$BOARD/bull/TODAY.TXT $(refused_link "$BOARD/current" $NOBODY)"
  "a pipe with a reader that never reads|plant_fifo_with_stalled_reader|75|$BOARD/bull/TODAY.TXT is no regular file and belongs to $(owner_text $NOBODY)"
  "a hard link to root's file|plant_hard_link|75|$BOARD/bull/TODAY.TXT has 2 hard links and belongs to $(owner_text 0); such a file is written only by its owner, never by root"
  "a hard link to root's symbolic link|plant_hard_link_to_roots_link|75|$BOARD_DIR\\TODAY.TXT is reached through $BOARD/bull/TODAY.TXT, a symbolic link with 2 names of $(owner_text 0); such a link is followed only by its owner, never by root"
  "a hard link to root's pipe|plant_hard_link_to_roots_fifo|75|$BOARD/bull/TODAY.TXT has 2 hard links and belongs to $(owner_text 0); such a file is written only by its owner, never by root"
  "a hard link to root's block device|plant_hard_link_to_roots_disk|75|$BOARD/bull/TODAY.TXT is a device; a bulletin is never written onto one"
  "another user's lock on root's bulletin|plant_locked_bulletin|0|"
)

if can_run_as_root "attacks by the board's user"; then
  [ -d "$PRIVATE" ] || mkdir -m 700 "$PRIVATE"
  config=("${GERMAN[@]}")
  config[2]=$BOARD_DIR
  write_config KALENDIX.CFG "${config[@]}"
  for attack in "${ATTACKS[@]}"; do
    IFS='|' read -r what plant number notice <<<"$attack"
    if [ "$plant" = plant_hard_link_to_roots_disk ] && ! can_use_a_loop_device; then
      skip_case "$what" "no loop device can be set up here"
      continue
    fi
    rm -rf "$BOARD"
    mkdir -m 755 "$BOARD"
    chown $NOBODY:$NOBODY "$BOARD"
    as_user $NOBODY mkdir -m 755 "$BOARD/bull"
    echo "root only" >"$PRIVATE/TODAY.TXT"
    echo "root's victim" >"$WORK/victim"
    chmod 600 "$WORK/victim"
    READER=
    "$plant"
    run_kalendix
    [ -z "$READER" ] || { kill "$READER"; wait "$READER" || true; READER=; }
    expect_status "$number" "$what"
    if [ "$number" -eq 0 ]; then
      expect_bulletin "$BOARD/bull/TODAY.TXT" "$HERE/german_example.txt" 768
    else
      expect_screen "$(error_screen "$number")" "$what"
      expect_notice "kalendix: error $number (path/file access error): $notice" "$what"
    fi
    [ "$(cat "$PRIVATE/TODAY.TXT")" = "root only" ] || fail "$what: root's private file was written"
    [ "$(cat "$WORK/victim")" = "root's victim" ] || fail "$what: root's victim file was written"
    [ -z "$LOOP_DEVICE" ] || cmp -s -n 1048576 "$LOOP_DEVICE" /dev/zero || fail "$what: root's disk was written"
  done
  rm -rf "$BOARD"
fi

# A pipe that takes nothing (root's own, with a reader that never reads, and a bulletin larger
# than the pipe holds): the run ends with 70 as for a lock, instead of waiting for ever.
rm -f "$BULL/TODAY.TXT"
mkfifo "$BULL/TODAY.TXT"
exec 8<>"$BULL/TODAY.TXT"
large=("${GERMAN[@]}")
large[6]=$(printf 'x%.0s' {1..40000})
large[9]=$(printf 'y%.0s' {1..40000})
write_config KALENDIX.CFG "${large[@]}"
run_kalendix
expect_status 70 "a pipe that takes nothing"
expect_notice "kalendix: error 70 (permission denied): $BULL/TODAY.TXT took nothing for five seconds" "a pipe that takes nothing"
exec 8<&-
rm "$BULL/TODAY.TXT"
finish "bulletin safety"
