# SPDX-License-Identifier: GPL-2.0-or-later
# What every end-to-end script shares: failing, skipping with a reason, a bounded wait for a
# condition, a temporary folder removed at exit, and running as root or as another user.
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
