#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every program of the kit, and every way of running it that prints, with a standard output that
# takes nothing: a pipe whose reader is gone, a closed descriptor (>&-) and a full device
# (/dev/full). Each ends with exit code 1 and says why in exactly one line on standard error,
# never by SIGPIPE and never in silence. kalendix's run writes the bulletin all the same and keeps
# exit code 0; only its report is lost, which the line says. SIGPIPE is put back to its default
# for each run, so a program that does not ignore it itself would die of it.
# The environment names the programs: KALENDIX, PROMOSCREEN, PROMOSCREEN_MESSAGE,
# PROMOSCREEN_RENDER, PROMOSCREEN_STAMP, PROMOSCREEN_DOOR and BULLETIN_VIEW.
# shellcheck disable=SC2154  # $work is set by temporary_folder (tests/e2e/lib.sh)
source "$(dirname "$0")/lib.sh"

temporary_folder work
mkdir "$work/bull" "$work/frames"
printf '%s\r\n' Tagesinfo reserved "C:${work//\//\\}\\bull" TODAY.TXT D 24.12 Weihnachten @X07 \
  '@X0BViel Spass beim Lesen!' @X07 @X09 @X0E @X0F >"$work/kalendix.cfg"

# Standard output as a pipe that nobody reads any more: a FIFO opened for reading and writing
# lets the writing end open without waiting, and closing it leaves the writer without a reader.
with_gone_reader() {
  local fifo=$work/fifo rw w rc=0
  rm -f "$fifo"
  mkfifo "$fifo"
  # shellcheck disable=SC2094  # both ends of the one FIFO, opened together
  exec {rw}<>"$fifo" {w}>"$fifo"
  exec {rw}<&-
  env --default-signal=PIPE "$@" >&"$w" || rc=$?
  exec {w}>&-
  return "$rc"
}
with_closed_output() { env --default-signal=PIPE "$@" >&-; }
with_full_device() { env --default-signal=PIPE "$@" >/dev/full; }

# way|reason
WAYS=(
  "with_gone_reader|Broken pipe"
  "with_closed_output|Bad file descriptor"
  "with_full_device|No space left on device"
)

# code|suffix of the line after the reason|command (words split on blanks)
CASES=(
  "1||$KALENDIX --help"
  "1||$KALENDIX --version"
  "0|; the bulletin was written, its report is lost|$KALENDIX $work/kalendix.cfg"
  "1||$PROMOSCREEN --help"
  "1||$PROMOSCREEN --version"
  "1||$PROMOSCREEN_MESSAGE --help"
  "1||$PROMOSCREEN_MESSAGE --version"
  "1||$PROMOSCREEN_MESSAGE show $PROMOSCREEN"
  "1||$PROMOSCREEN_MESSAGE show --bytes $PROMOSCREEN"
  "1||$PROMOSCREEN_RENDER --help"
  "1||$PROMOSCREEN_RENDER --version"
  "1||$PROMOSCREEN_RENDER --exe $PROMOSCREEN --frames loop --out $work/frames"
  "1||$PROMOSCREEN_STAMP --help"
  "1||$PROMOSCREEN_STAMP --version"
  "1||$PROMOSCREEN_DOOR --help"
  "1||$PROMOSCREEN_DOOR --version"
  "1||$PROMOSCREEN_DOOR --exe $PROMOSCREEN --frames 0-99"
  "1||$BULLETIN_VIEW --help"
  "1||$BULLETIN_VIEW --version"
  "1||$BULLETIN_VIEW $work/kalendix.cfg --ansi"
  "1||$BULLETIN_VIEW $work/kalendix.cfg --html"
)

for way_case in "${WAYS[@]}"; do
  way=${way_case%%|*} reason=${way_case#*|}
  for row in "${CASES[@]}"; do
    code=${row%%|*} rest=${row#*|}
    suffix=${rest%%|*} command=${rest#*|}
    read -r -a words <<<"$command"
    program=$(basename "${words[0]}")
    rm -f "$work/bull/TODAY.TXT"
    rc=0
    (cd "$work" && "$way" "${words[@]}") 2>"$work/stderr" </dev/null || rc=$?
    what="$way ${words[*]#"$work"/}"
    [ "$rc" -eq "$code" ] || fail "$what: exit code $rc, expected $code (stderr: $(cat "$work/stderr"))"
    expected="$program: standard output: $reason$suffix"
    [ "$(cat "$work/stderr")" = "$expected" ] ||
      fail "$what: standard error is $(cat -A "$work/stderr"), expected the one line: $expected"
  done
  [ -z "$(find "$work/frames" -type f)" ] || fail "$way: the renderer wrote frames after its output failed"
done

# The bulletin stands after a run whose report was lost, and no report went into it through the
# descriptor number that a closed standard output left free.
rm -f "$work/bull/TODAY.TXT"
(cd "$work" && with_closed_output "$KALENDIX" kalendix.cfg) 2>/dev/null </dev/null || true
grep -q 'Viel Spass beim Lesen!' "$work/bull/TODAY.TXT" || fail "no bulletin after a lost report"
! grep -q 'erstellt' "$work/bull/TODAY.TXT" || fail "the report went into the bulletin"
echo "ok: closed standard output"
