#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Started through the dynamic loader that promoscreen names (its PT_INTERP), as on a noexec mount
# (/lib64/ld-linux-x86-64.so.2 PROGRAM on amd64): promoscreen checks its own file, not the
# loader's, and names its own file when that was altered; the tools find the promoscreen beside
# them and the renderer its video writer. The program is given to the loader by an absolute name
# and by one relative to where it starts.
source "$(dirname "$0")/lib.sh"

loader=$(readelf -lW "$PROMOSCREEN" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
[ -n "$loader" ] || fail "$PROMOSCREEN names no program interpreter"
[ -x "$loader" ] || { echo "skip: there is no $loader to start the programs through"; exit 77; }

mkdir "$work/bin" "$work/elsewhere"
cp "$PROMOSCREEN" "$work/bin/promoscreen"
cp "$PROMOSCREEN_MESSAGE" "$work/bin/promoscreen-message"
cp "$PROMOSCREEN" "$work/altered"
# One letter of a text that is shown only after the check changed: the loader does not mind,
# the check does.
text_at=$(grep -obUaF 'No VGACard detected' "$PROMOSCREEN" | head -n 1 | cut -d: -f1)
printf 'n' | dd of="$work/altered" bs=1 seek="$text_at" conv=notrunc status=none
printf 'Started through the loader   ' >"$work/msg.txt"

# through WHERE COMMAND...: runs the command through the loader in the folder WHERE; sets rc.
through() {
  local where=$1
  shift
  rc=0
  (cd "$where" && env -u DISPLAY -u WAYLAND_DISPLAY "$loader" "$@") \
    >"$work/stdout" 2>"$work/stderr" </dev/null || rc=$?
}
expect() {  # expect CODE STDERR WHAT
  [ "$rc" -eq "$1" ] || fail "$3: exit code $rc, expected $1 (stderr: $(cat "$work/stderr"))"
  [ "$(cat "$work/stderr")" = "$2" ] ||
    fail "$3: standard error is $(cat -A "$work/stderr"), expected: $2"
}

# folder|name of the program as the loader is given it
for start in "/|$work/bin/promoscreen" "$work|bin/promoscreen" "$work/bin|./promoscreen"; do
  where=${start%%|*} name=${start#*|}
  through "$where" "$name"
  expect 1 $'\nNo VGACard detected ...' "promoscreen as $name from $where"
done
for start in "/|$work/altered" "$work/elsewhere|../altered"; do
  where=${start%%|*} name=${start#*|}
  through "$where" "$name"
  expect 1 "$(altered_line "$work/altered")" "an altered promoscreen as $name from $where"
done

# The message tool, given no program, changes and shows the one beside it.
through "$work/elsewhere" ../bin/promoscreen-message set "$work/msg.txt"
expect 0 "" "promoscreen-message set through the loader"
through / "$work/bin/promoscreen-message" show
expect 0 "" "promoscreen-message show through the loader"
[ "$(cat "$work/stdout")" = "$(cat "$work/msg.txt")" ] ||
  fail "promoscreen-message show through the loader: $(cat -A "$work/stdout")"
expect_intact "$work/bin/promoscreen"

# The renderer finds the promoscreen and the video writer installed beside it.
through "$work" "$PROMOSCREEN_RENDER" --frames 0 --video "$work/one.webm"
expect 0 "" "promoscreen-render through the loader"
[ -s "$work/one.webm" ] || fail "promoscreen-render through the loader wrote no video"
echo "ok: through the loader"
