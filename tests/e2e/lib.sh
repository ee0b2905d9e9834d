# SPDX-License-Identifier: GPL-2.0-or-later
# What every end-to-end script shares: failing, skipping with a reason, a bounded wait for a
# condition, a temporary folder removed at exit, running as root or as another user, and the
# folders of kalendix's runs' lock removed again when they were not there before.
# shellcheck shell=bash
# shellcheck disable=SC2034  # its values are used by the scripts that source it
set -euo pipefail

SKIP=77
NOBODY=65534

# fail WHY...: ends the script as failed, saying why on standard error.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# skip WHY...: ends the script as skipped (exit code 77), saying why.
skip() {
  echo "skip: $*"
  exit $SKIP
}

# run_built PROGRAM ARGUMENT...: runs a program of the build, through the emulator that a build
# for another architecture names (BBS_EMULATOR) where it has one.
run_built() {
  if [ -n "${BBS_EMULATOR:-}" ]; then
    "$BBS_EMULATOR" "$@"
  else
    "$@"
  fi
}

# place_built PROGRAM PATH: puts a program of the build at PATH, as a copy; for a build for
# another architecture (BBS_EMULATOR), PATH is a script that starts the copy (PATH.elf) through
# the emulator under the name it was started by, so that scripts start it as any program.
place_built() {
  if [ -z "${BBS_EMULATOR:-}" ]; then
    cp "$1" "$2"
    return
  fi
  cp "$1" "$2.elf"
  printf '#!/bin/sh\nexec %s -0 "$0" %s "$@"\n' "$(command -v "$BBS_EMULATOR")" "$2.elf" >"$2"
  chmod 755 "$2"
}

# exec_built PATH ARGUMENT...: replaces the shell with a program that place_built put at PATH,
# started straight through the emulator where there is one (no script between, which would
# need descriptors of its own).
exec_built() {
  [ -z "${BBS_EMULATOR:-}" ] || exec "$BBS_EMULATOR" -0 "$1" "$1.elf" "${@:2}"
  exec "$@"
}

# needs_command COMMAND WHERE-FROM: skips the script when COMMAND is not installed.
needs_command() {
  command -v "$1" >/dev/null || skip "$1 is not installed ($2)"
}

# wait_for SECONDS CONDITION...: runs CONDITION until it succeeds; false if it has not within
# SECONDS, a generous bound that only catches a hang. The first tries come quickly, then every
# twentieth of a second.
wait_for() {
  local seconds=$1 pause=0.005
  shift
  local deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep "$pause"
    case $pause in 0.005) pause=0.01 ;; 0.01) pause=0.02 ;; *) pause=0.05 ;; esac
  done
}

# at_exit COMMAND: runs COMMAND (a shell string) when the script ends, before those given
# earlier; what it runs may fail without changing the script's exit code.
EXIT_COMMANDS=()
at_exit() {
  EXIT_COMMANDS=("$1" "${EXIT_COMMANDS[@]}")
}
run_exit_commands() {
  local command
  for command in "${EXIT_COMMANDS[@]}"; do
    eval "$command" || true
  done
}
trap run_exit_commands EXIT

# libfaketime keeps two names in /dev/shm for each process it is preloaded into, named after the
# process's number; a process that ends without its exit handlers (killed, or through _exit)
# leaves them behind, and a later process of the same number that starts with libfaketime then
# fails ("shm_open failed: File exists"). forget_faketime_leftovers MARKER removes those of
# processes that no longer run and that were made after the file MARKER.
forget_faketime_leftovers() {
  local name number
  for name in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [ "$name" -nt "$1" ] || continue
    number=${name##*_}
    [ -e "/proc/$number" ] || rm -f "$name"
  done
}

# temporary_folder NAME: sets NAME to a new folder (its real path, links resolved), removed with
# all it holds when the script ends.
temporary_folder() {
  local folder
  folder=$(realpath "$(mktemp -d)")
  at_exit "rm -rf $(printf %q "$folder")"
  printf -v "$1" %s "$folder"
}

# True when this run is root and can act as another user (setpriv).
is_root() {
  [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null
}

# needs_root WHAT: skips the script unless it can run as root and as another user.
needs_root() {
  is_root || skip "$1 needs root and setpriv"
}

# as_user USER COMMAND...: runs COMMAND as the user USER (a number) with no groups, as another
# user on the machine would; needs root and setpriv.
as_user() {
  local user=$1
  shift
  setpriv --reuid="$user" --regid="$user" --clear-groups "$@"
}

# The folders of the runs' lock that kalendix's runs make outside the script's folder
# (/run/kalendix for root, $XDG_RUNTIME_DIR/kalendix or ~/.kalendix for another user) are shared by every script that runs at the same time, here or from another checkout.
# Those that did not exist when the first of the scripts running together began are removed
# (when empty) as the last of them ends: each script holds a shared lock on /run/lock while it
# runs, taken by a small process of its own so that no program the script starts inherits a
# descriptor, and an exclusive lock on /run for the moment of its bookkeeping. What the scripts
# found missing is noted in /run/lock/bbs-e2e-missing-UID, which the last one removes.
E2E_COUNT_LOCK=/run/lock
E2E_BOOKKEEPING_LOCK=/run
E2E_MISSING_NOTE=$E2E_COUNT_LOCK/bbs-e2e-missing-$(id -u)
E2E_COUNT_HOLDER=

# kalendix_lock_folders [UID...]: the folders where runs as root, as the running user and as the
# users given keep the runs' lock.
kalendix_lock_folders() {
  local user users=("$@")
  printf '%s\n' /run/kalendix
  [ "$(id -u)" -eq 0 ] || users+=("$(id -u)")
  local home
  for user in "${users[@]}"; do
    home=$(getent passwd "$user" | cut -d: -f6) || continue
    [[ "$home" != /* ]] || printf '%s/.kalendix\n' "${home%/}"
  done
  if [[ "${XDG_RUNTIME_DIR:-}" == /* ]]; then printf '%s/kalendix\n' "$XDG_RUNTIME_DIR"; fi
}

# True when the note of missing folders is this user's own file (another user cannot have put
# one at its name), or there is none yet.
missing_note_is_own() {
  [ ! -e "$E2E_MISSING_NOTE" ] || { [ -f "$E2E_MISSING_NOTE" ] && [ ! -L "$E2E_MISSING_NOTE" ] && [ -O "$E2E_MISSING_NOTE" ]; }
}

# removes_lock_folders_made [UID...]: the script counts among those running, and the lock
# folders of kalendix_lock_folders UID... that are missing now are removed when the last ends.
removes_lock_folders_made() {
  [ -d "$E2E_COUNT_LOCK" ] || return 0
  local bookkeeping ready folder
  exec {bookkeeping}<"$E2E_BOOKKEEPING_LOCK"
  if flock -w 60 -x "$bookkeeping"; then
    if [ -z "$E2E_COUNT_HOLDER" ]; then
      # The first of the scripts running together starts a new note.
      if flock -n -x "$E2E_COUNT_LOCK" true && missing_note_is_own; then rm -f "$E2E_MISSING_NOTE"; fi
      ready=$(mktemp)
      (
        exec {bookkeeping}<&- {count_fd}<"$E2E_COUNT_LOCK"
        flock -s "$count_fd"
        echo held >"$ready"
        exec tail -f --pid=$$ /dev/null
      ) </dev/null >/dev/null 2>&1 &
      E2E_COUNT_HOLDER=$!
      at_exit end_lock_folders_count
      wait_for 60 test -s "$ready" || true
      rm -f "$ready"
    fi
    if missing_note_is_own; then
      while read -r folder; do
        [ -e "$folder" ] || printf '%s\n' "$folder"
      done < <(kalendix_lock_folders "$@") >>"$E2E_MISSING_NOTE" || true
    fi
  fi
  exec {bookkeeping}<&-
}

# The script ends: it no longer counts, and the last one removes the folders noted as missing.
end_lock_folders_count() {
  local bookkeeping folder
  kill "$E2E_COUNT_HOLDER" 2>/dev/null
  wait "$E2E_COUNT_HOLDER" 2>/dev/null
  exec {bookkeeping}<"$E2E_BOOKKEEPING_LOCK"
  if flock -w 60 -x "$bookkeeping" && flock -n -x "$E2E_COUNT_LOCK" true &&
    [ -f "$E2E_MISSING_NOTE" ] && missing_note_is_own; then
    while read -r folder; do
      case $folder in
        /run/kalendix | */.kalendix | "${XDG_RUNTIME_DIR:-/nowhere}/kalendix") rmdir "$folder" 2>/dev/null ;;
      esac
    done < <(sort -u "$E2E_MISSING_NOTE")
    rm -f "$E2E_MISSING_NOTE"
  fi
  exec {bookkeeping}<&-
}
removes_lock_folders_made "$NOBODY"
