#!/usr/bin/env bash
# For cron and logs: a failure's screen and the line that names it go to standard error, also
# with standard output sent to /dev/null; no limit on descriptors makes the program abort.
source "$(dirname "$0")/lib.sh"

# The line names the error and the configured name that failed.
expect_error_with 3 "$BULLETIN_DIR\\NONE" 76 "kalendix: error 76 (path not found): $BULLETIN_DIR\\NONE"
expect_error_with 3 '' 5 "kalendix: error 5 (illegal function call); the bulletin directory, the configuration's third value, is empty"
expect_error_with 4 'TO*.TXT' 64 "kalendix: error 64 (bad file name): $BULLETIN_DIR\\TO*.TXT"

# A configuration with LF line ends only: the hint says what the values must end with.
printf '%s\n' "${GERMAN[@]}" >KALENDIX.CFG
run_kalendix
expect_status 62 "LF line ends"
expect_notice "kalendix: error 62 (input past end of file): KALENDIX.CFG; the configuration's lines end with LF alone, but each value must end with CR LF" "LF line ends"

# As cron runs it with ">/dev/null": the failure still reaches standard error, whole.
write_config KALENDIX.CFG "${GERMAN[@]:0:12}"
set +e
"$AT_FIXED_DATE" "$KALENDIX" >/dev/null 2>"$WORK/cron-mail" </dev/null
status=$?
set -e
expect_status 62 "cron"
grep -q 'Es ist Fehler 62 aufgetreten !' "$WORK/cron-mail" || fail "cron's mail lacks the error screen: $(cat "$WORK/cron-mail")"
[ "$(tail -n 1 "$WORK/cron-mail")" = 'kalendix: error 62 (input past end of file): KALENDIX.CFG' ] ||
  fail "cron's mail lacks the line naming the failure: $(cat "$WORK/cron-mail")"

# No free descriptor to open the configuration (4) or the bulletin (5) with: error 67 on its
# screen, never an abort. The limit binds kalendix alone; the date plays no part here.
write_config KALENDIX.CFG "${GERMAN[@]}"
limits=(4 5)
if [ -n "${KALENDIX_SANITIZED:-}" ]; then
  skip_case "descriptor limits" "the sanitizer runtime needs free descriptors of its own"
  limits=()
fi
for limit in "${limits[@]}"; do
  set +e
  (
    for fd in /proc/$BASHPID/fd/*; do  # descriptors inherited from the test runner
      [ "${fd##*/}" -gt 2 ] && eval "exec ${fd##*/}>&-"
    done
    ulimit -n "$limit" && exec "$KALENDIX"
  ) >"$WORK/stdout" 2>"$WORK/stderr" </dev/null
  status=$?
  set -e
  sort_output "kalendix under ulimit -n $limit"
  expect_status 67 "ulimit -n $limit"
  expect_screen "$(error_screen 67)" "ulimit -n $limit"
done
finish "failure report"
