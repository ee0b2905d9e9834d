# SPDX-License-Identifier: GPL-2.0-or-later
# Shared helpers of kalendix's end-to-end tests: a temporary directory, a fixed date, the
# configuration files and the screens as kalendix prints them through a pipe.
# shellcheck shell=bash
# shellcheck disable=SC2034  # its values are used by the scripts that source it
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../lib.sh"
temporary_folder WORK
touch "$WORK/started"
at_exit 'forget_faketime_leftovers "$WORK/started"'
FIXED_DATE='1998-01-05 12:00:00'
mkdir -p "$WORK/start" "$WORK/BBS/BULL" "$WORK/bin"

# kalendix and the libraries preloaded into it run as copies in $WORK/bin, which every user
# can reach (the checkout may lie in a folder that only its owner can enter).
place_built "$1" "$WORK/bin/kalendix"
KALENDIX=$WORK/bin/kalendix
CWD_PROBE=
if [ -n "${2:-}" ]; then
  cp "$2" "$WORK/bin/cwd_probe.so"
  CWD_PROBE=$WORK/bin/cwd_probe.so
fi
chmod 755 "$WORK" "$WORK/bin"

# Runs its arguments at the fixed date, in the same process: through libfaketime, or through
# the fixed-clock library that the sanitizer build names in KALENDIX_FIXED_CLOCK.
AT_FIXED_DATE=$WORK/at-fixed-date
# Makes $AT_FIXED_DATE run its arguments at the date $1 instead.
set_fixed_date() {
  local clock_library clock_setting
  if [ -n "${KALENDIX_FIXED_CLOCK:-}" ]; then
    cp "$KALENDIX_FIXED_CLOCK" "$WORK/bin/fixed_clock.so"
    clock_library=$WORK/bin/fixed_clock.so
    clock_setting="KALENDIX_FIXED_TIME=$(date -d "$1" +%s)"
  else
    [ -f "${KALENDIX_LIBFAKETIME:-}" ] || fail "libfaketime not found (Debian package faketime)"
    clock_library=$KALENDIX_LIBFAKETIME
    clock_setting="FAKETIME='@$1'"
  fi
  # Libraries named in PRELOAD_INTO_KALENDIX are preloaded with the clock's, into kalendix alone:
  # the tools that start it (script, setpriv, timeout, bash) may be of another architecture.
  # Under an emulator they reach kalendix through it (QEMU_SET_ENV), past the host's shell
  # that starts it. What an earlier process of the wrapper's number left for libfaketime is
  # removed before the program takes that number (forget_faketime_leftovers in ../lib.sh).
  local preload="\${PRELOAD_INTO_KALENDIX:+\$PRELOAD_INTO_KALENDIX:}$clock_library"
  local setting="LD_PRELOAD=\"$preload\" $clock_setting"
  [ -z "${BBS_EMULATOR:-}" ] || setting="QEMU_SET_ENV=\"LD_PRELOAD=$preload,${clock_setting//\'/}\""
  cat >"$AT_FIXED_DATE" <<SCRIPT
#!/usr/bin/env bash
rm -f /dev/shm/faketime_shm_\$\$ /dev/shm/sem.faketime_sem_\$\$ 2>/dev/null
$setting exec "\$@"
SCRIPT
  chmod 755 "$AT_FIXED_DATE"
}
set_fixed_date "$FIXED_DATE"
cd "$WORK/start"

# The DOS spelling of a host path: C: and backslashes.
dos_path() {
  local path=$1
  printf 'C:%s' "${path//\//\\}"
}

BULLETIN_DIR=$(dos_path "$WORK/BBS/BULL")

# Writes the values given, one per CR LF line.
write_config() {
  local file=$1
  shift
  : >"$file"
  local value
  for value in "$@"; do
    printf '%s\r\n' "$value" >>"$file"
  done
}

# The thirteen values of the German example (bulletinDir in the temporary directory).
german_values() {
  GERMAN=(Tagesinfo reserved "$BULLETIN_DIR" TODAY.TXT D 24.12 Weihnachten @X07
    '@X0BViel Spass beim Lesen!' @X07 @X09 @X0E @X0F)
}
german_values
# The English example: the German values with an English title, language, event and footer.
ENGLISH=("${GERMAN[@]}")
ENGLISH[0]='Daily info'
ENGLISH[4]=E
ENGLISH[6]=Christmas
ENGLISH[8]='@X0BEnjoy your visit!'

# Shows what the last run printed, after a failed expectation.
show_output() {
  echo "--- standard output:" >&2
  cat "$WORK/stdout" >&2
  echo "--- standard error:" >&2
  cat "$WORK/stderr" >&2
}

# Sorts out the output of the last run, whose exit code is in $status. Nothing may show a
# sanitizer report, an escaped exception or a signal. After success the screen is all of
# standard output and standard error stays empty, unless EXPECT_NOTES is set: then it holds the
# lines that say how the bulletin was written, which go to $WORK/notes. After a failure standard
# output stays empty and standard error holds the screen and then one line naming the failure.
# The screen goes to $WORK/screen, that line to $WORK/notice.
sort_output() {
  local what=$1
  if grep -q -E 'runtime error|Sanitizer|terminate called' "$WORK/stderr" || [ "$status" -gt 128 ]; then
    show_output
    fail "$what: exit code $status, with a sanitizer report, an exception or a signal"
  fi
  if [ "$status" -eq 0 ]; then
    tr -d '\r' <"$WORK/stderr" >"$WORK/notes"
    if [ -z "${EXPECT_NOTES:-}" ]; then
      [ ! -s "$WORK/stderr" ] || { show_output; fail "$what: a successful run wrote to standard error"; }
    else
      ! grep -qv '^kalendix: ' "$WORK/notes" || { show_output; fail "$what: standard error holds more than notes"; }
    fi
    cp "$WORK/stdout" "$WORK/screen"
    : >"$WORK/notice"
    return
  fi
  [ ! -s "$WORK/stdout" ] || { show_output; fail "$what: a failed run wrote to standard output"; }
  sed '$d' "$WORK/stderr" >"$WORK/screen"
  tail -n 1 "$WORK/stderr" >"$WORK/notice"
  grep -q '^kalendix: ' "$WORK/notice" || { show_output; fail "$what: no line naming the failure"; }
}

# A bound on every run that only catches a hang: a run killed by it fails as a signal.
HANG_LIMIT=(timeout -s KILL 60)

# Runs kalendix at the fixed date with the arguments given; see sort_output for what it leaves.
run_kalendix() {
  set +e
  with_terminal_stderr "${HANG_LIMIT[@]}" "$AT_FIXED_DATE" "$KALENDIX" "$@"
  status=$?
  set -e
  sort_output "kalendix $*"
}

# Runs a command with standard output in $WORK/stdout and standard error on a terminal of its
# own (script(1), without the terminal's CR before each LF), whose text lands in $WORK/stderr:
# as a sysop sees a run with its output sent to a file, where failures show their whole screen.
# (With neither on a terminal, a failure writes its last line alone; failure_report.sh.)
with_terminal_stderr() {
  local command
  printf -v command '%q ' "$@"
  # script(1) runs the command with $SHELL, which for a user may be a shell that does not read
  # bash's $'...' quoting.
  SHELL=$BASH script -qec "stty -onlcr; exec $command >$(printf %q "$WORK/stdout") </dev/null" \
    /dev/null >"$WORK/stderr" </dev/null
}

# The runtime folder that a login gives the user $1 (a number), made for it in $WORK.
user_runtime_folder() {
  local folder=$WORK/runtime-$1
  if [ ! -d "$folder" ]; then
    mkdir -m 700 "$folder"
    chown "$1:$1" "$folder"
  fi
  printf '%s' "$folder"
}

# The same as the user $1 (a number), in the working directory, with a runtime folder of its own
# (XDG_RUNTIME_DIR), as a login gives one; needs root and setpriv.
run_kalendix_as() {
  local user=$1
  shift
  local runtime
  runtime=$(user_runtime_folder "$user")
  set +e
  with_terminal_stderr "${HANG_LIMIT[@]}" setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -u RUNTIME_DIRECTORY XDG_RUNTIME_DIR="$runtime" "$AT_FIXED_DATE" "$KALENDIX" "$@"
  status=$?
  set -e
  sort_output "kalendix $* as user $user"
}

# A user as kalendix names one: "user 65534 (nobody)", or "user 4242" without an account.
owner_text() {
  local name
  name=$(getent passwd "$1" | cut -d: -f1) || true
  printf 'user %s%s' "$1" "${name:+ ($name)}"
}

# What kalendix says of another user's link on a path it was asked to open.
refused_link() {
  printf 'is reached through %s, a symbolic link of %s; only links of root and of the running user are followed' \
    "$1" "$(owner_text "$2")"
}

# wait_until WHAT COMMAND...: waits until the command succeeds; fails after a minute, a bound
# that only catches a hang.
wait_until() {
  local what=$1
  shift
  wait_for 60 "$@" || fail "waited in vain until $what"
}

# The lock file that a run of the running user takes for the bulletin folder $1: named after the
# folder's device and inode, in the unit's $RUNTIME_DIRECTORY, or else root's /run/kalendix, the
# user's $XDG_RUNTIME_DIR/kalendix or ~/.kalendix.
run_lock_path() {
  local key
  key=$(stat -c '%d.%i' "$1")
  if [[ "${RUNTIME_DIRECTORY:-}" == /* ]]; then
    printf '%s/%s.lock' "${RUNTIME_DIRECTORY%%:*}" "$key"
  elif [ "$(id -u)" -eq 0 ]; then
    printf '/run/kalendix/%s.lock' "$key"
  elif [[ "${XDG_RUNTIME_DIR:-}" == /* ]]; then
    printf '%s/kalendix/%s.lock' "$XDG_RUNTIME_DIR" "$key"
  else
    printf '%s/.kalendix/%s.lock' "$(getent passwd "$(id -u)" | cut -d: -f6)" "$key"
  fi
}

# Notes a case that this run cannot make, with the reason; the script then ends as skipped.
SKIPPED=()
skip_case() {
  SKIPPED+=("$1 ($2)")
}

# True when this run can act as root and as another user; otherwise notes the case as skipped.
can_run_as_root() {
  is_root && return 0
  skip_case "$1" "needs root and setpriv"
  return 1
}

# Ends a script: ok, or skipped (77) when some of its cases could not be made, naming them.
finish() {
  if [ ${#SKIPPED[@]} -gt 0 ]; then
    echo "$1: the other cases passed; skipped: ${SKIPPED[*]}"
    exit $SKIP
  fi
  echo "$1: ok"
}

expect_status() {
  [ "$status" -eq "$1" ] || { show_output; fail "${2:-kalendix}: exit code $status, expected $1"; }
}

# Expects the line that names the failure of the last run.
expect_notice() {
  local expected=$1 what=$2
  [ "$(cat "$WORK/notice")" = "$expected" ] ||
    { show_output; fail "$what: the failure is named as '$(cat "$WORK/notice")', expected '$expected'"; }
}

RULE=$(printf '═%.0s' {1..79})

# The error banner as the plain-text screen shows it (rows 8 to 14, trailing blanks removed).
banner_rows() {
  printf '%17s%s\n' '' ' ####### ######  ######   #####  ######     ##'
  printf '%18s%s\n' '' ' ##   #  ##  ##  ##  ## ##   ##  ##  ##    ##'
  printf '%18s%s\n' '' ' ##      ##  ##  ##  ## ##   ##  ##  ##    ##'
  printf '%18s%s\n' '' ' ####    #####   #####  ##   ##  #####     ##'
  printf '%18s%s\n' '' ' ##      ####    ####   ##   ##  ####      ##'
  printf '%18s%s\n' '' ' ##   #  ## ##   ## ##  ##   ##  ## ##'
  printf '%17s%s\n' '' ' ####### ###  ## ###  ##  #####  ###  ##    ##'
}

# A failure screen with its first line and its row 20; row 2 (the notice) is left out.
failure_screen() {
  local first=$1 row20=$2
  printf '%s\n' "$first"
  printf '\n%.0s' {3..7}
  banner_rows
  printf '\n%.0s' {15..19}
  printf '%s\n' "$row20"
}

error_screen() {
  failure_screen 'KALENDIX v1.0 ■ Utility for the TriBBS Bulletin Board System.' \
    "$(printf '%24sEs ist Fehler %s aufgetreten !' '' "$1")"
}

missing_config_screen() {
  failure_screen 'KALENDIX v1.0 ■ Bulletin utility for TriBBS Bulletin Board Systems.' \
    "$(printf '%21sConfigurations file %s not found!' '' "$1")"
}

# Compares the screen of the last run, without its notice row, with the expected text.
expect_screen() {
  local expected=$1 what=$2
  local notice
  notice=$(sed -n 2p "$WORK/screen")
  [ -n "$notice" ] && [ "${#notice}" -le 35 ] || fail "$what: notice row '$notice'"
  if ! diff -u <(printf '%s\n' "$expected") <(sed 2d "$WORK/screen") >&2; then
    fail "$what: screen differs"
  fi
}

# Runs with the German example values, value $1 (1-13) set to $2, and expects error $3, its
# screen and, when $4 is given, that line naming the failure.
expect_error_with() {
  local index=$1 value=$2 number=$3 notice=${4:-}
  local values=("${GERMAN[@]}")
  values[index - 1]=$value
  write_config KALENDIX.CFG "${values[@]}"
  run_kalendix
  expect_status "$number" "value $index '$value'"
  expect_screen "$(error_screen "$number")" "value $index '$value'"
  [ -z "$notice" ] || expect_notice "$notice" "value $index '$value'"
}

# A bulletin compared with a fixture, byte for byte.
expect_bulletin() {
  local file=$1 fixture=$2 size=$3
  [ -f "$file" ] || fail "no bulletin $file"
  [ "$(stat -c %s "$file")" -eq "$size" ] || fail "$file has $(stat -c %s "$file") bytes, expected $size"
  cmp "$file" "$fixture" || fail "$file differs from $fixture"
}
