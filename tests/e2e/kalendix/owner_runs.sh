#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What a replaced bulletin keeps, and what it never carries. Run by the bulletin's own user, a
# bulletin whose other names or group a new file would lose, or in a folder that the user may not
# write, is written in place, and the run says so on standard error. A new file never carries a
# set-user-ID, set-group-ID or sticky bit, also where its owner cannot be given back (root
# without CAP_CHOWN, another user in a shared folder). Root's and the board user's runs on one
# folder take different locks and still all succeed; a run that has no place for its lock says
# it ran without one.
source "$(dirname "$0")/lib.sh"
can_run_as_root "runs by the bulletin's own user" || finish "owner runs"

write_config english.cfg "${ENGLISH[@]}"
OWN=$WORK/own
# A folder of $2's (a number) with mode $3, and the configuration for a bulletin there.
folder_of() {
  rm -rf "$1"
  mkdir -m "$3" "$1"
  chown "$2:$2" "$1"
  local values=("${ENGLISH[@]}")
  values[2]=$(dos_path "$1")
  write_config "$WORK/start/owner.cfg" "${values[@]}"
}
expect_written_in_place() {  # $1: the bulletin, $2: why, $3: what
  [ "$(cat "$WORK/notes")" = "kalendix: $1 was written in place, as $2; a run that fails leaves it partly written" ] ||
    { show_output; fail "$3: the run says '$(cat "$WORK/notes")'"; }
}

# The bulletin with a second name of its owner's: both names show today's bulletin.
folder_of "$OWN" $NOBODY 755
as_user $NOBODY sh -c 'echo yesterday >"$1/TODAY.TXT" && ln "$1/TODAY.TXT" "$1/copy.txt"' _ "$OWN"
EXPECT_NOTES=1 run_kalendix_as $NOBODY owner.cfg
expect_status 0 "a bulletin with two names"
expect_bulletin "$OWN/TODAY.TXT" "$HERE/english_example.txt" 750
cmp -s "$OWN/copy.txt" "$OWN/TODAY.TXT" || fail "a bulletin with two names: its other name was parted from it"
expect_written_in_place "$OWN/TODAY.TXT" "it has 2 names, which a new file would part" "a bulletin with two names"

# A group that the running user is not in: the board's readers keep it.
folder_of "$OWN" $NOBODY 755
as_user $NOBODY sh -c 'echo yesterday >"$1/TODAY.TXT"' _ "$OWN"
chgrp 4243 "$OWN/TODAY.TXT"
chmod 640 "$OWN/TODAY.TXT"
EXPECT_NOTES=1 run_kalendix_as $NOBODY owner.cfg
expect_status 0 "a group the user is not in"
expect_bulletin "$OWN/TODAY.TXT" "$HERE/english_example.txt" 750
[ "$(stat -c %g:%a "$OWN/TODAY.TXT")" = 4243:640 ] || fail "a group the user is not in: now $(stat -c %g:%a "$OWN/TODAY.TXT")"
expect_written_in_place "$OWN/TODAY.TXT" "its group 4243 is none of the running user's, so a new file could not keep it" "a group the user is not in"

# A folder of root's that the user may not write, with the user's own bulletin in it.
folder_of "$OWN" 0 755
touch "$OWN/TODAY.TXT"
chown $NOBODY:$NOBODY "$OWN/TODAY.TXT"
EXPECT_NOTES=1 run_kalendix_as $NOBODY owner.cfg
expect_status 0 "a folder the user may not write"
expect_bulletin "$OWN/TODAY.TXT" "$HERE/english_example.txt" 750
expect_written_in_place "$OWN/TODAY.TXT" "the running user may not write its folder" "a folder the user may not write"

# Another user's bulletin with every special bit, replaced where its owner cannot be given back:
# by root without CAP_CHOWN (as a unit's CapabilityBoundingSet gives), and by another user in a
# folder that both may write. The new file has none of those bits, and no permissions for a
# group that is not the old one.
folder_of "$OWN" $NOBODY 755
as_user $NOBODY sh -c 'echo yesterday >"$1/TODAY.TXT" && chmod 6777 "$1/TODAY.TXT"' _ "$OWN"
set +e
with_terminal_stderr "${HANG_LIMIT[@]}" setpriv --bounding-set=-chown "$AT_FIXED_DATE" "$KALENDIX" owner.cfg
status=$?
set -e
if grep -q 'setpriv:' "$WORK/stderr"; then
  skip_case "root without CAP_CHOWN" "setpriv cannot drop it here: $(cat "$WORK/stderr")"
else
  sort_output "kalendix as root without CAP_CHOWN"
  expect_status 0 "root without CAP_CHOWN"
  expect_bulletin "$OWN/TODAY.TXT" "$HERE/english_example.txt" 750
  [ "$(stat -c %u:%a "$OWN/TODAY.TXT")" = 0:707 ] ||
    fail "root without CAP_CHOWN: the bulletin is now $(stat -c '%U %A' "$OWN/TODAY.TXT")"
fi
folder_of "$OWN" 0 777
echo yesterday >"$OWN/TODAY.TXT"
chown 4242:4242 "$OWN/TODAY.TXT"
chmod 6777 "$OWN/TODAY.TXT"
run_kalendix_as $NOBODY owner.cfg
expect_status 0 "another user in a shared folder"
expect_bulletin "$OWN/TODAY.TXT" "$HERE/english_example.txt" 750
[ "$(stat -c %u:%a "$OWN/TODAY.TXT")" = "$NOBODY:707" ] ||
  fail "another user in a shared folder: the bulletin is now $(stat -c '%u %A' "$OWN/TODAY.TXT")"

# Root's and the board user's runs at once on the board's folder, each under its own lock: every
# run meets the others' replacements and goes on.
folder_of "$OWN" $NOBODY 755
as_user $NOBODY sh -c 'echo yesterday >"$1/TODAY.TXT"' _ "$OWN"
runtime=$(user_runtime_folder $NOBODY)
for round in $(seq 100); do
  pids=()
  for run in 1 2 3; do
    "$AT_FIXED_DATE" "$KALENDIX" owner.cfg >/dev/null 2>"$WORK/err.root.$run" </dev/null &
    pids+=($!)
    setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups env XDG_RUNTIME_DIR="$runtime" \
      "$AT_FIXED_DATE" "$KALENDIX" owner.cfg >/dev/null 2>"$WORK/err.board.$run" </dev/null &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || { cat "$WORK"/err.* >&2; fail "round $round: a run failed"; }
  done
  cmp -s "$OWN/TODAY.TXT" "$HERE/english_example.txt" || fail "round $round: the bulletin is not whole"
done

# No place for the lock: no runtime folder, a home that does not exist. The run still writes,
# and says it ran without the lock.
home=$(getent passwd $NOBODY | cut -d: -f6)
# run_unlocked WHAT PLACES ENV-ARGUMENT...: a board user's run with the environment given finds no
# place for its lock among PLACES: it writes all the same and says so.
run_unlocked() {
  local what=$1 places=$2
  shift 2
  set +e
  with_terminal_stderr "${HANG_LIMIT[@]}" setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
    env "$@" "$AT_FIXED_DATE" "$KALENDIX" owner.cfg
  status=$?
  set -e
  EXPECT_NOTES=1 sort_output "kalendix: $what"
  expect_status 0 "$what"
  [ "$(cat "$WORK/notes")" = "kalendix: ran without the runs' lock: none of $places is a folder of the running user's alone that takes its file" ] ||
    fail "$what: the run says '$(cat "$WORK/notes")'"
}
if [ -e "$home" ]; then
  skip_case "a run without a place for its lock" "the home of user $NOBODY, $home, exists here"
else
  run_unlocked "a run without a place for its lock" "$home/.kalendix" -u XDG_RUNTIME_DIR -u RUNTIME_DIRECTORY
  # A runtime folder whose lock folder takes no file (as a sandbox keeps one read-only): the run
  # goes on to the next place, and without one says so.
  readonly_runtime=$WORK/readonly-runtime
  mkdir -m 700 "$readonly_runtime" "$readonly_runtime/kalendix"
  chmod 500 "$readonly_runtime/kalendix"
  chown -R $NOBODY:$NOBODY "$readonly_runtime"
  run_unlocked "a lock folder that takes no file" "$readonly_runtime/kalendix, $home/.kalendix" \
    -u RUNTIME_DIRECTORY XDG_RUNTIME_DIR="$readonly_runtime"
fi
# The unit's runtime folder (RuntimeDirectory=), mode 755 as systemd makes it, holds the lock.
mkdir -m 755 "$WORK/unit"
chown $NOBODY:$NOBODY "$WORK/unit"
set +e
with_terminal_stderr "${HANG_LIMIT[@]}" setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups \
  env -u XDG_RUNTIME_DIR RUNTIME_DIRECTORY="$WORK/unit" "$AT_FIXED_DATE" "$KALENDIX" owner.cfg
status=$?
set -e
sort_output "kalendix in a unit with a runtime folder"
expect_status 0 "a unit's runtime folder"
finish "owner runs"
