#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# For cron and logs: with neither standard output nor standard error on a terminal, a failure
# writes two lines to standard error, the sentence of its screen and the line that names it,
# also with standard output sent to /dev/null; no limit on descriptors or memory makes the
# program abort or take a failure for a missing file.
source "$(dirname "$0")/lib.sh"

# The line names the error and the configured name that failed; the configuration as it is on
# disk, the name typed when it is missing.
expect_error_with 3 "$BULLETIN_DIR\\NONE" 76 "kalendix: error 76 (path not found): $BULLETIN_DIR\\NONE"
expect_error_with 3 '' 5 "kalendix: error 5 (illegal function call); the bulletin directory, the configuration's third value, is empty"
expect_error_with 4 'TO*.TXT' 64 "kalendix: error 64 (bad file name): $BULLETIN_DIR\\TO*.TXT"

# A configuration with LF line ends only: the hint says what the values must end with.
printf '%s\n' "${GERMAN[@]}" >KALENDIX.CFG
run_kalendix
expect_status 62 "LF line ends"
expect_notice "kalendix: error 62 (input past end of file): $WORK/start/KALENDIX.CFG; the configuration's lines end with LF alone, but each value must end with CR LF" "LF line ends"

# As cron runs it with ">/dev/null", and as a systemd service logs it (standard error a pipe, or
# a file): two lines, each a whole sentence, no banner, no escape sequences, no bell.
expect_log_lines() {  # expect_log_lines WHAT FILE LINE1 LINE2
  [ "$(cat "$2")" = "$(printf '%s\n%s' "$3" "$4")" ] || fail "$1: $(cat -A "$2")"
}
write_config KALENDIX.CFG "${GERMAN[@]:0:12}"
set +e
"$AT_FIXED_DATE" "$KALENDIX" >/dev/null 2>"$WORK/cron-mail" </dev/null
status=$?
set -e
expect_status 62 "cron"
expect_log_lines "cron's mail" "$WORK/cron-mail" 'Es ist Fehler 62 aufgetreten !' \
  "kalendix: error 62 (input past end of file): $WORK/start/KALENDIX.CFG"
set +e
"$AT_FIXED_DATE" "$KALENDIX" 2>&1 >/dev/null </dev/null | cat >"$WORK/journal"
status=${PIPESTATUS[0]}
set -e
expect_status 62 "standard error a pipe"
expect_log_lines "standard error a pipe" "$WORK/journal" 'Es ist Fehler 62 aufgetreten !' \
  "kalendix: error 62 (input past end of file): $WORK/start/KALENDIX.CFG"
set +e
"$AT_FIXED_DATE" "$KALENDIX" missing.cfg 2>&1 >/dev/null </dev/null | cat >"$WORK/journal"
status=${PIPESTATUS[0]}
set -e
expect_status 1 "missing configuration, standard error a pipe"
expect_log_lines "missing configuration" "$WORK/journal" 'Configurations file MISSING.CFG not found!' \
  'kalendix: configuration file not found: missing.cfg'
# A missing configuration whose name fills more rows than the screen keeps, some of them
# ending in a blank: the journal's sentence is still whole.
long_name=$(printf 'abc  %.0s' {1..120})x.cfg
set +e
"$AT_FIXED_DATE" "$KALENDIX" "$long_name" 2>&1 >/dev/null </dev/null | cat >"$WORK/journal"
status=${PIPESTATUS[0]}
set -e
expect_status 1 "a long missing name"
long_upper=${long_name^^}
expect_log_lines "a long missing name" "$WORK/journal" "Configurations file $long_upper not found!" \
  "kalendix: configuration file not found: $long_name"
# A good run still reports on standard output, and writes nothing to standard error.
write_config KALENDIX.CFG "${GERMAN[@]}"
set +e
"$AT_FIXED_DATE" "$KALENDIX" >"$WORK/report" 2>"$WORK/stderr" </dev/null
status=$?
set -e
expect_status 0 "a good run from cron"
[ ! -s "$WORK/stderr" ] && grep -qx ' KALENDIX Version 1.0' "$WORK/report" || fail "a good run from cron: $(cat "$WORK/report" "$WORK/stderr")"

# No free descriptor to find or open the configuration, or to write the bulletin with: error 67
# on its screen and named with the host's words, never an abort and never "not found", also
# when the configuration is spelled otherwise and its folder must be listed to find it. The
# limit binds kalendix alone; the date plays no part here.
limits=(4 5)
if [ -n "${KALENDIX_SANITIZED:-}" ]; then
  skip_case "descriptor limits" "the sanitizer runtime needs free descriptors of its own"
  limits=()
fi
for spelling in KALENDIX.CFG kalendix.cfg; do
  rm -f KALENDIX.CFG kalendix.cfg
  write_config "$spelling" "${GERMAN[@]}"
  for limit in "${limits[@]}"; do
    set +e
    (
      for fd in "/proc/$BASHPID/fd/"*; do  # descriptors inherited from the test runner
        [ "${fd##*/}" -gt 2 ] && eval "exec ${fd##*/}>&-"
      done
      ulimit -n "$limit" && exec_built "$KALENDIX"
    ) >"$WORK/stdout" 2>"$WORK/stderr" </dev/null
    status=$?
    set -e
    expect_status 67 "ulimit -n $limit, $spelling"
    [ "$(head -n 1 "$WORK/stderr")" = 'Es ist Fehler 67 aufgetreten !' ] && [ "$(wc -l <"$WORK/stderr")" -eq 2 ] &&
      [ ! -s "$WORK/stdout" ] || fail "ulimit -n $limit, $spelling: $(cat "$WORK/stdout" "$WORK/stderr")"
    grep -q '^kalendix: error 67 (too many files: Too many open files): ' <(tail -n 1 "$WORK/stderr") ||
      fail "ulimit -n $limit, $spelling: the failure is named as '$(tail -n 1 "$WORK/stderr")'"
  done
done
rm -f kalendix.cfg

# A configuration of one sparse gigabyte, one value without end: error 62 at once, within a
# memory limit far below the file's size (the run's time is no test's business; the bound only
# catches a hang).
truncate -s 1G KALENDIX.CFG
set +e
if [ -n "${KALENDIX_SANITIZED:-}" ]; then
  skip_case "a memory limit" "the sanitizer runtime reserves more address space than any limit"
  run_kalendix
elif [ -n "${BBS_EMULATOR:-}" ]; then
  skip_case "a memory limit" "$BBS_EMULATOR reserves more address space for its translator than the limit"
  run_kalendix
else
  (ulimit -v 65536 && run_kalendix && exit "$status") && status=0 || status=$?
fi
set -e
sort_output "a sparse gigabyte of configuration"
expect_status 62 "a sparse gigabyte of configuration"
expect_notice "kalendix: error 62 (input past end of file): $WORK/start/KALENDIX.CFG holds a value longer than 64 KiB" "a sparse gigabyte of configuration"
finish "failure report"
