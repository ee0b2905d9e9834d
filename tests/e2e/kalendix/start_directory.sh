#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A start directory that cannot be reached by its path: the bulletin is written and kalendix
# ends where it started.
source "$(dirname "$0")/lib.sh"
[ -n "$CWD_PROBE" ] || skip "no working-directory probe"
mkdir -m 777 "$WORK/probe"

# Runs kalendix (as the user $1, or as the current user when $1 is "self") in the working
# directory and expects the bulletin and the working directory at the end to be the start's.
expect_written_and_back() {
  local user=$1 what=$2
  local start
  start=$(stat -c '%d:%i' .)
  write_config KALENDIX.CFG "${GERMAN[@]}"
  chmod 644 KALENDIX.CFG
  rm -f "$WORK/probe/inode" "$WORK/BBS/BULL/TODAY.TXT"
  if [ "$user" = self ]; then
    KALENDIX_INODE_PROBE=$WORK/probe/inode PRELOAD_INTO_KALENDIX=$CWD_PROBE run_kalendix
  else
    KALENDIX_INODE_PROBE=$WORK/probe/inode PRELOAD_INTO_KALENDIX=$CWD_PROBE run_kalendix_as "$user"
  fi
  expect_status 0 "$what"
  expect_bulletin "$WORK/BBS/BULL/TODAY.TXT" "$HERE/german_example.txt" 768
  [ "$(cat "$WORK/probe/inode" 2>/dev/null)" = "$start" ] ||
    fail "$what: kalendix did not end in its start directory ($(cat "$WORK/probe/inode" 2>/dev/null), expected $start)"
}

# A path longer than PATH_MAX (4096 bytes): 24 levels of 200 characters.
mkdir "$WORK/deep"
cd "$WORK/deep"
level=$(printf 'd%.0s' {1..200})
for _ in {1..24}; do
  mkdir "$level"
  cd "$level"
done
expect_written_and_back self "a start directory beyond PATH_MAX"

# A start directory inside a folder that the running user may not search.
if can_run_as_root "a start directory that its user cannot reach by path"; then
  chmod 777 "$WORK/BBS/BULL"
  mkdir -m 700 "$WORK/locked"
  mkdir -m 777 "$WORK/locked/start"
  cd "$WORK/locked/start"
  expect_written_and_back $NOBODY "a start directory that nobody cannot reach by path"
fi
finish "start directory"
