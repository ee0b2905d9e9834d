#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Run as root, kalendix uses nothing on a file system in user space (FUSE), whose owners, links
# and answers its mounting user decides: not a link it claims is root's, not a configuration it
# claims root wrote, and a file system that never answers cannot hold the run up, also where it
# is mounted at a leftover temporary name beside root's bulletin. bulletin-view as root refuses
# it in the same words.
source "$(dirname "$0")/lib.sh"
can_run_as_root "a file system in user space" || finish "FUSE safety"
if [ ! -c /dev/fuse ]; then
  skip_case "a file system in user space" "no /dev/fuse here"
  finish "FUSE safety"
fi
if [ ! -x "${KALENDIX_BOARD_FS:-}" ]; then
  skip_case "a file system in user space" "its test file system was not built (Debian package libfuse3-dev)"
  finish "FUSE safety"
fi

# The file system stands in for one that the board's user mounted with allow_other: its program
# runs with the board user's real user ID, which the mount records as its user (as fusermount3
# records it), and it claims root for everything. Its link bull/TODAY.TXT leads to root's victim;
# its kalendix.cfg directs the bulletin into root's private folder. It stalls every request while
# $STALL exists; it lets nothing be cached, so that every use of it asks it.
MOUNT=$WORK/board
PRIVATE=$WORK/private
STALL=$WORK/stall
BOARD_FS=
LEFTOVER_FS=
mkdir -m 755 "$MOUNT"
mkdir -m 700 "$PRIVATE"
echo "root only" >"$PRIVATE/TODAY.TXT"
echo "root's victim" >"$WORK/victim"
attackers=("${GERMAN[@]}")
attackers[2]=$(dos_path "$PRIVATE")
write_config "$WORK/attackers.cfg" "${attackers[@]}"
cp "$KALENDIX_BOARD_FS" "$WORK/bin/board_fs"
# Unmounted, the file system's program ends by itself.
at_exit '[ -z "$BOARD_FS" ] || { rm -f "$STALL"; umount "$MOUNT" 2>/dev/null || umount -l "$MOUNT"; wait "$BOARD_FS"; }'
at_exit '[ -z "$LEFTOVER_FS" ] || { rm -f "$STALL"; umount "$LEFTOVER" 2>/dev/null || umount -l "$LEFTOVER"; wait "$LEFTOVER_FS"; }'
setpriv --ruid=$NOBODY --rgid=$NOBODY --clear-groups \
  "$WORK/bin/board_fs" "$WORK/victim" "$WORK/attackers.cfg" "$STALL" "$MOUNT" -f -o allow_other,attr_timeout=0,entry_timeout=0,negative_timeout=0 \
  </dev/null >/dev/null 2>"$WORK/board_fs.log" &
BOARD_FS=$!
mounted() { [ -L "$MOUNT/bull/TODAY.TXT" ]; }
mounted_or_gone() { mounted || ! kill -0 "$BOARD_FS" 2>/dev/null; }
wait_for 60 mounted_or_gone || fail "the test file system never came up"
if ! mounted; then
  BOARD_FS=
  skip_case "a file system in user space" "it cannot be mounted here: $(cat "$WORK/board_fs.log")"
  finish "FUSE safety"
fi
[ "$(stat -c %u "$MOUNT/bull/TODAY.TXT")" -eq 0 ] || fail "the test file system does not claim root"
TYPE=$(findmnt -n -o FSTYPE "$MOUNT")

on_fuse() {  # what kalendix says of the first step of a path onto the file system
  printf 'is reached through %s, on a file system in user space (%s, mounted by %s) whose owners and links its user decides; root uses nothing there' \
    "$MOUNT" "$TYPE" "$(owner_text $NOBODY)"
}
expect_untouched() {
  [ "$(cat "$PRIVATE/TODAY.TXT")" = "root only" ] || fail "$1: root's private file was written"
  [ "$(cat "$WORK/victim")" = "root's victim" ] || fail "$1: root's victim was written"
}

# Its link that claims root, as the bulletin.
values=("${GERMAN[@]}")
values[2]=$(dos_path "$MOUNT/bull")
write_config KALENDIX.CFG "${values[@]}"
run_kalendix
expect_status 75 "a link on the file system"
expect_screen "$(error_screen 75)" "a link on the file system"
expect_notice "kalendix: error 75 (path/file access error): $(dos_path "$MOUNT/bull") $(on_fuse)" "a link on the file system"
expect_untouched "a link on the file system"

# Its configuration that claims root.
run_kalendix "$(dos_path "$MOUNT/kalendix.cfg")"
expect_status 75 "a configuration on the file system"
expect_notice "kalendix: error 75 (path/file access error): $(dos_path "$MOUNT/KALENDIX.CFG" | LC_ALL=C tr '[:lower:]' '[:upper:]') $(on_fuse)" "a configuration on the file system"
expect_untouched "a configuration on the file system"

# Stalled, it holds up every request (the test's own stat would wait too): the run, which asks
# it nothing, ends at once all the same (a run that hung would be ended by the bound and fail
# as a signal).
touch "$STALL"
run_kalendix
expect_status 75 "a stalled file system"
expect_notice "kalendix: error 75 (path/file access error): $(dos_path "$MOUNT/bull") $(on_fuse)" "a stalled file system"
rm "$STALL"
expect_untouched "a stalled file system"

# Stalled, as root's working directory: kalendix, started there (by a program that asks the
# folder nothing itself, as a shell would), looks for its configuration there and ends at once.
python3 - "$MOUNT" "$STALL" "$KALENDIX" "$WORK/stderr" <<'PROBE' >"$WORK/started_there" ||
import os, sys, time
folder, stall, kalendix, log = sys.argv[1:]
ready_read, ready_write = os.pipe()
child = os.fork()
if child == 0:
    os.chdir(folder)
    os.read(ready_read, 1)
    output = os.open(log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    os.dup2(output, 1)
    os.dup2(output, 2)
    os.execv(kalendix, [kalendix])
open(stall, "w").close()
os.write(ready_write, b"x")
started = time.monotonic()
ended = 0
while not ended and time.monotonic() - started < 60:
    ended, status = os.waitpid(child, os.WNOHANG)
    time.sleep(0.01)
os.unlink(stall)
if not ended:
    ended, status = os.waitpid(child, 0)
    sys.exit("still running after 60 s")
print(os.waitstatus_to_exitcode(status))
PROBE
  fail "started in a stalled folder: $(cat "$WORK/started_there")"
[ "$(cat "$WORK/started_there")" = 75 ] ||
  fail "started in a stalled folder: exit code $(cat "$WORK/started_there"): $(cat "$WORK/stderr")"
grep -qF "KALENDIX.CFG is reached through $MOUNT/, on a file system in user space" "$WORK/stderr" ||
  fail "started in a stalled folder: $(cat "$WORK/stderr")"
expect_untouched "started in a stalled folder"

# bulletin-view run as root from cron on the board user's bulletin there, stalled or not.
if [ -x "${KALENDIX_BULLETIN_VIEW:-}" ]; then
  place_built "$KALENDIX_BULLETIN_VIEW" "$WORK/bin/bulletin-view"
  for stalled in no yes; do
    [ "$stalled" = no ] || touch "$STALL"
    set +e
    timeout 60 "$WORK/bin/bulletin-view" --html "$MOUNT/bull/TODAY.TXT" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null
    status=$?
    set -e
    rm -f "$STALL"
    [ "$status" -eq 1 ] || fail "bulletin-view on the file system (stalled: $stalled): exit code $status: $(cat "$WORK/stderr")"
    [ ! -s "$WORK/stdout" ] || fail "bulletin-view on the file system (stalled: $stalled) showed something"
    [ "$(cat "$WORK/stderr")" = "bulletin-view: $MOUNT/bull/TODAY.TXT $(on_fuse)" ] ||
      fail "bulletin-view on the file system (stalled: $stalled): $(cat "$WORK/stderr")"
  done
else
  skip_case "bulletin-view on a file system in user space" "bulletin-view was not built"
fi

# The board user's file system, stalled, mounted at a name that a killed run would have left
# beside root's bulletin in the board's folder: the run asks it nothing, writes the bulletin and
# leaves the mount alone.
BOARD=$WORK/board-folder
mkdir -m 755 "$BOARD"
chown $NOBODY:$NOBODY "$BOARD"
LEFTOVER=$BOARD/.TODAY.TXT.new-AbC123
as_user $NOBODY sh -c 'echo yesterday >"$1/TODAY.TXT" && mkdir "$2"' _ "$BOARD" "$LEFTOVER"
setpriv --ruid=$NOBODY --rgid=$NOBODY --clear-groups \
  "$WORK/bin/board_fs" "$WORK/victim" "$WORK/attackers.cfg" "$STALL" "$LEFTOVER" -f -o allow_other,attr_timeout=0,entry_timeout=0,negative_timeout=0 \
  </dev/null >/dev/null 2>"$WORK/leftover_fs.log" &
LEFTOVER_FS=$!
leftover_mounted() { findmnt -n "$LEFTOVER" >/dev/null || ! kill -0 "$LEFTOVER_FS" 2>/dev/null; }
wait_for 60 leftover_mounted || fail "the file system at the leftover name never came up"
findmnt -n "$LEFTOVER" >/dev/null || fail "the file system at the leftover name cannot be mounted: $(cat "$WORK/leftover_fs.log")"
values=("${GERMAN[@]}")
values[2]=$(dos_path "$BOARD")
write_config KALENDIX.CFG "${values[@]}"
touch "$STALL"
run_kalendix
rm "$STALL"
expect_status 0 "a stalled file system at a leftover name"
expect_bulletin "$BOARD/TODAY.TXT" "$HERE/german_example.txt" 768
findmnt -n "$LEFTOVER" >/dev/null || fail "the mount at the leftover name went"
expect_untouched "a stalled file system at a leftover name"
finish "FUSE safety"
