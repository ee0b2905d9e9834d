#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The preview as a sysop uses it: kalendix --preview=DAY writes that day's bulletin to standard
# output, byte for byte what the run would write, and bulletin-view shows it from standard input;
# without a day, today's. The preview writes no file, takes no lock and enters no folder (traced:
# no file opened for writing, no folder made, no flock); its failures are lines on standard
# error; a terminal on standard output, or on bulletin-view's standard input without a FILE, is
# refused with what to do instead; a day that does not exist is refused.
source "$(dirname "$0")/lib.sh"
: "${BULLETIN_VIEW:?the bulletin-view to test}"
place_built "$BULLETIN_VIEW" "$WORK/bin/bulletin-view"
BULLETIN_VIEW=$WORK/bin/bulletin-view

# preview ARGUMENT...: kalendix with standard output in $WORK/stdout, standard error in
# $WORK/stderr (neither a terminal) and the exit code in $status; no fixed clock.
preview() {
  set +e
  "${HANG_LIMIT[@]}" "$KALENDIX" "$@" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null
  status=$?
  set -e
}
expect_only_error() {  # expect_only_error CODE LINE WHAT: nothing on standard output, LINE on standard error
  [ "$status" -eq "$1" ] || { show_output; fail "$3: exit code $status, expected $1"; }
  [ ! -s "$WORK/stdout" ] || { show_output; fail "$3: something on standard output"; }
  [ "$(head -n 1 "$WORK/stderr")" = "$2" ] || { show_output; fail "$3: standard error: $(cat "$WORK/stderr")"; }
}

# The examples' day: the bulletins the run writes on 5 January 1998, to standard output.
write_config german.cfg "${GERMAN[@]}"
write_config english.cfg "${ENGLISH[@]}"
for language in german english; do
  preview --preview=1998-01-05 "$language.cfg"
  [ "$status" -eq 0 ] && [ ! -s "$WORK/stderr" ] || { show_output; fail "$language preview: exit code $status"; }
  cmp "$WORK/stdout" "$HERE/${language}_example.txt" || fail "the $language preview is not the $language bulletin"
done
[ -z "$(ls -A "$WORK/BBS/BULL")" ] || fail "the preview wrote into the bulletin's folder: $(ls -A "$WORK/BBS/BULL")"

# Through bulletin-view, from standard input; another day of the year, and today.
set +e
"$KALENDIX" --preview=2027-12-24 german.cfg </dev/null 2>"$WORK/stderr" | "$BULLETIN_VIEW" --text >"$WORK/shown"
statuses=("${PIPESTATUS[@]}")
set -e
[ "${statuses[*]}" = "0 0" ] || fail "kalendix --preview=2027-12-24 | bulletin-view: exit codes ${statuses[*]}, $(cat "$WORK/stderr")"
for line in '                     Heute ist Freitag der 24. Dezember 2027.' \
  '    Es ist der 358 Tag im Jahr. Es bleiben noch 7 Tage bis zum Jahresende.' \
  '                        In 0 Tagen ist Weihnachten.'; do
  grep -qxF -- "$line" "$WORK/shown" || fail "bulletin-view shows no line '$line': $(cat "$WORK/shown")"
done
before=$(date +%d-%m-%Y)
preview --preview german.cfg
after=$(date +%d-%m-%Y)
[ "$status" -eq 0 ] || { show_output; fail "--preview without a day: exit code $status"; }
grep -aq -e "$before @X09" -e "$after @X09" "$WORK/stdout" || fail "--preview without a day is not today's ($before): $(sed -n 4p "$WORK/stdout")"

# Nothing written, no folder made, no lock taken, no folder entered: the system calls that
# would, traced. The bulletin's folder may be missing altogether.
if command -v strace >/dev/null; then
  write_config elsewhere.cfg "${GERMAN[@]:0:2}" "$(dos_path "$WORK/none/such")" "${GERMAN[@]:3}"
  # (LeakSanitizer cannot run under ptrace.)
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o "$WORK/trace" -e trace=open,openat,openat2,creat,mkdir,mkdirat,flock,chdir,fchdir,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat \
    "$KALENDIX" --preview=1998-01-05 elsewhere.cfg >"$WORK/stdout" 2>"$WORK/stderr" </dev/null ||
    { show_output; fail "a preview for a missing folder failed"; }
  cmp "$WORK/stdout" "$HERE/german_example.txt" || fail "the preview for a missing folder is not the bulletin"
  touched=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|mkdir|flock|chdir\(|rename|unlink|link\(|linkat|symlink' "$WORK/trace" |
    grep -v -e '/dev/tty' -e 'resumed>' || true)
  [ -z "$touched" ] || fail "the preview touched files: $touched"
else
  skip_case "the traced preview" "strace is not installed"
fi

# Failures: a line on standard error, nothing on standard output.
preview --preview=1998-01-05 missing.cfg
expect_only_error 1 "kalendix: configuration file not found: missing.cfg" "a missing configuration"
write_config short.cfg "${GERMAN[@]:0:12}"
preview --preview=1998-01-05 short.cfg
expect_only_error 62 "kalendix: error 62 (input past end of file): $WORK/start/short.cfg" "twelve values"
write_config device.cfg "${GERMAN[@]:0:3}" CON "${GERMAN[@]:4}"
preview --preview=1998-01-05 device.cfg
expect_only_error 64 "kalendix: error 64 (bad file name): $BULLETIN_DIR\\CON names the DOS device CON, which is no file; the bulletin goes into a file, or to NUL, which keeps nothing" "CON as the bulletin"
for day in 1998-02-29 1979-12-31 2108-01-01 98-01-05 1998-1-5 1998-01-05x ''; do
  preview "--preview=$day" german.cfg
  expect_only_error 2 "kalendix: --preview wants a day as YYYY-MM-DD, from 1980-01-01 to 2107-12-31, not $day" "--preview=$day"
done
# A standard output that takes nothing: the preview fails and says so.
mkfifo "$WORK/fifo"
# shellcheck disable=SC2094  # both ends of the one FIFO, opened apart
exec {rw}<>"$WORK/fifo" {w}>"$WORK/fifo"
exec {rw}<&-
set +e
env --default-signal=PIPE "$KALENDIX" --preview=1998-01-05 german.cfg 1>&"$w" 2>"$WORK/stderr" </dev/null
status=$?
set -e
exec {w}>&-
[ "$status" -eq 75 ] && [ "$(cat "$WORK/stderr")" = "kalendix: error 75 (path/file access error: Broken pipe): standard output" ] ||
  fail "a preview into a pipe without a reader: exit code $status, $(cat "$WORK/stderr")"
cp german.cfg kept.cfg
for way in closed full; do
  set +e
  if [ "$way" = closed ]; then
    "$KALENDIX" --preview=1998-01-05 kept.cfg >&- 2>"$WORK/stderr" </dev/null
  else
    "$KALENDIX" --preview=1998-01-05 kept.cfg >/dev/full 2>"$WORK/stderr" </dev/null
  fi
  status=$?
  set -e
  reason=$([ "$way" = closed ] && echo 'Bad file descriptor' || echo 'No space left on device')
  [ "$status" -eq 75 ] && [ "$(cat "$WORK/stderr")" = "kalendix: error 75 (path/file access error: $reason): standard output" ] ||
    fail "a preview into a $way standard output: exit code $status, $(cat "$WORK/stderr")"
  cmp -s kept.cfg german.cfg || fail "a preview into a $way standard output changed its configuration"
done

# On a terminal the bytes would be garbled: refused, saying what to run.
if command -v script >/dev/null; then
  SHELL=$BASH script -qec "$(printf '%q ' "$KALENDIX" --preview german.cfg)" /dev/null >"$WORK/tty" </dev/null || true
  grep -qF 'kalendix: --preview writes the bulletin'"'"'s bytes (code page 437, with their @X codes) to standard output: show them with bulletin-view (kalendix --preview | bulletin-view)' "$WORK/tty" ||
    fail "--preview on a terminal: $(cat "$WORK/tty")"
  SHELL=$BASH script -qec "$(printf '%q ' "$BULLETIN_VIEW")" /dev/null >"$WORK/tty" </dev/null || true
  grep -qF 'bulletin-view: no FILE given, and standard input is a terminal' "$WORK/tty" ||
    fail "bulletin-view on a terminal without a FILE: $(cat "$WORK/tty")"
else
  skip_case "the terminal cases" "script (util-linux) is not installed"
fi

# As root, a configuration of the board's user is refused as in a run, with the command that
# previews it as that user, which works as printed.
if can_run_as_root "root and the board's configuration"; then
  mkdir "$WORK/board"
  write_config "$WORK/board/kalendix.cfg" "${GERMAN[@]}"
  chown -R "$NOBODY:$NOBODY" "$WORK/board"
  preview --preview=1998-01-05 "$WORK/board/kalendix.cfg"
  hint="runuser -u $(id -nu "$NOBODY") -- kalendix --preview=1998-01-05 $WORK/board/kalendix.cfg | bulletin-view"
  expect_only_error 75 "kalendix: error 75 (path/file access error): $WORK/board/kalendix.cfg belongs to $(owner_text "$NOBODY"), not to root; run kalendix as the board's user: $hint" "root's preview of the board's configuration"
  (PATH="$WORK/bin:$(dirname "$BULLETIN_VIEW"):$PATH" && eval "${hint/bulletin-view/bulletin-view --text}") >"$WORK/shown" 2>"$WORK/stderr" ||
    fail "the hint as printed: $(cat "$WORK/stderr")"
  grep -qxF '                     Heute ist Montag der 5. Januar 1998.' "$WORK/shown" || fail "the hint showed: $(cat "$WORK/shown")"
fi
finish "preview"
