#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# promoscreen and its tools built for another architecture give, byte for byte, what the build
# machine's give: the message stored in promoscreen as promoscreen-message shows it, a message
# set into a copy (the whole message block as stored), promoscreen's line without a display, and
# the renderer's frames and animation. The foreign programs run through EMULATOR, the one that
# their build names.
#   tests/foreign/same-outputs.sh FOREIGN-BUILD NATIVE-BUILD EMULATOR
# shellcheck disable=SC2154  # $work is set by temporary_folder (tests/e2e/lib.sh)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
foreign=$(realpath "$1")
native=$(realpath "$2")
for build in "$foreign" "$native"; do
  [ -x "$build/bin/promoscreen-render" ] || skip "$build has no promoscreen-render"
done
BBS_EMULATOR=$3
needs_command "$BBS_EMULATOR" "Debian package qemu-user-static"
temporary_folder work

# outputs SIDE BUILD [EMULATOR]: SIDE's outputs in $work/SIDE, made with BUILD's programs.
outputs() {
  local out=$work/$1 bin=$2/bin
  shift 2
  mkdir -p "$out"
  "$@" "$bin/promoscreen-message" show --bytes "$bin/promoscreen" >"$out/shipped-message" ||
    fail "$out: promoscreen-message show failed"
  cp "$bin/promoscreen" "$out/promoscreen"
  printf 'Set on every machine alike: \xc3\xa4\xc3\xb6\xc3\xbc   ' >"$work/message.txt"
  "$@" "$bin/promoscreen-message" set "$work/message.txt" "$out/promoscreen" ||
    fail "$out: promoscreen-message set failed"
  "$@" "$bin/promoscreen-message" show --bytes "$out/promoscreen" >"$out/set-message"
  message_block "$out/promoscreen" >"$out/block"
  rm "$out/promoscreen"
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$bin/promoscreen" >"$out/stdout" 2>"$out/stderr" || rc=$?
  echo "$rc" >"$out/status"
  "$@" "$bin/promoscreen-render" --frames 0-2 --out "$out/frames" --exe "$bin/promoscreen" \
    >"$out/render.log" 2>&1 || fail "$out: promoscreen-render --frames failed: $(cat "$out/render.log")"
  "$@" "$bin/promoscreen-render" --frames 400 --out "$out/frames" --message "$work/message.txt" \
    --exe "$bin/promoscreen" >"$out/render.log" 2>&1 || fail "$out: promoscreen-render --message failed"
  "$@" "$bin/promoscreen-render" --frames 0-9 --video "$out/intro.apng" --exe "$bin/promoscreen" \
    >"$out/render.log" 2>&1 || fail "$out: promoscreen-render --video failed: $(cat "$out/render.log")"
  rm "$out/render.log"
}

# message_block PROGRAM: the bytes of its section .promoscreen.message.
message_block() {
  local offset size
  read -r offset size < <(readelf -SW "$1" | sed 's/^ *\[ *[0-9]*\]//' |
                          awk '$1 == ".promoscreen.message" { print $4, $5 }')
  [ -n "$offset" ] || fail "$1 has no message block"
  dd if="$1" iflag=skip_bytes,count_bytes skip=$((0x$offset)) count=$((0x$size)) status=none
}

outputs native "$native"
outputs foreign "$foreign" "$BBS_EMULATOR"
[ "$(cat "$work/foreign/status")" = 1 ] || fail "promoscreen without a display ended with $(cat "$work/foreign/status")"
differences=$(diff -r "$work/native" "$work/foreign") ||
  fail "the programs of $foreign give other outputs than those of $native: $differences"
echo "ok: $(find "$work/native" -type f | wc -l) outputs byte for byte as on the build machine"
