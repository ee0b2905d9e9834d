#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Altered copies of promoscreen end with exit code 1 and one line that names them before they
# look for a display: a patched byte of what the loader reads, a message block out of form or
# removed. Stripped copies (strip, the steps of Debian's dh_strip, cmake --install --strip, LLVM's
# strip) start and keep their message. The programs run through the build's emulator, and the
# binary tools are those of the build's target, where it is another architecture.
source "$(dirname "$0")/lib.sh"
objcopy=${BBS_OBJCOPY:-objcopy} strip=${BBS_STRIP:-strip} nm=${BBS_NM:-nm} readelf=${BBS_READELF:-readelf}

cp "$PROMOSCREEN" "$work/promoscreen"
expect_intact "$work/promoscreen"

size=$(stat -c %s "$PROMOSCREEN")
patch_byte() {  # patch_byte FILE OFFSET: flips the low bit of one byte
  local old
  old=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf '%b' "$(printf '\\%03o' $((old ^ 1)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Each patched byte lies where the program cannot trip over it before its check runs, so that
# the check, not a broken runtime, is what ends it: the header's padding, the code of a step
# that runs only after the check, a text, the stamp itself, and sections that are never loaded.
only_offset() {  # only_offset TEXT: file offset of the one place TEXT stands in the program
  local hits
  hits=$(grep -obUaF "$1" "$PROMOSCREEN" | cut -d: -f1)
  [ "$(wc -l <<<"$hits")" -eq 1 ] && [ -n "$hits" ] || fail "'$1' does not stand once in the program"
  echo "$hits"
}
section_field() {  # section_field NAME N: the Nth field (hex) of a section's header line
  "$readelf" -SW "$PROMOSCREEN" | sed 's/^ *\[ *[0-9]*\]//' | awk -v name="$1" -v n="$2" '$1 == name { print $n }'
}
section_offset() {  # section_offset NAME: file offset of a section
  local offset
  offset=$(section_field "$1" 4)
  [ -n "$offset" ] || fail "no section $1"
  echo $((0x$offset))
}
code_offset() {  # code_offset SYMBOL: file offset of a function's first byte
  local address
  address=$("$nm" -C "$PROMOSCREEN" | awk -v name="$1" 'index($0, " " name "(") { print $1; exit }')
  [ -n "$address" ] || fail "no function $1"
  echo $((0x$address - 0x$(section_field .text 3) + $(section_offset .text)))
}

block_offset() {  # block_offset FILE: file offset of the message block
  local offset
  offset=$("$readelf" -SW "$1" | sed 's/^ *\[ *[0-9]*\]//' | awk '$1 == ".promoscreen.message" { print $4 }')
  [ -n "$offset" ] || fail "$1 has no message block"
  echo $((0x$offset))
}

# The header's padding, the code of a step that runs only after the check, a text, the stamp.
offsets=(
  10
  $(($(code_offset promoscreen::InitPalette) + 4))
  $(($(only_offset "No VGACard detected") + 3))
  $(($(only_offset "promoscreen-image-stamp") + 24))
)
for offset in "${offsets[@]}"; do
  cp "$PROMOSCREEN" "$work/patched"
  patch_byte "$work/patched" "$offset"
  cmp -s "$PROMOSCREEN" "$work/patched" && fail "byte $offset was not changed"
  expect_rejected "$work/patched"
done

# The block: a length above 5000, a byte behind the characters, the whole section gone.
block=$(block_offset "$PROMOSCREEN")
for offset in $((block + 1)) $((block + 2 + 4000)); do
  cp "$PROMOSCREEN" "$work/bad-block"
  printf '\x20' | dd of="$work/bad-block" bs=1 seek="$offset" conv=notrunc status=none
  expect_rejected "$work/bad-block"
done
"$objcopy" --remove-section=.promoscreen.message "$PROMOSCREEN" "$work/no-block"
expect_rejected "$work/no-block"

# Stripped as a user, as Debian's package build and as CMake's install do it.
shipped=$(run_built "$PROMOSCREEN_MESSAGE" show --bytes "$PROMOSCREEN")
"$strip" -o "$work/stripped" "$PROMOSCREEN"
"$strip" --remove-section=.comment --remove-section=.note --strip-unneeded -o "$work/dh-stripped" "$PROMOSCREEN"
"$objcopy" --add-gnu-debuglink="$work/stripped" "$work/dh-stripped"
cmake --install "$BUILD_DIR" --strip --prefix "$work/prefix" >"$work/install.log" ||
  fail "cmake --install --strip failed: $(cat "$work/install.log")"
copies=("$work/stripped" "$work/dh-stripped" "$work/prefix/bin/promoscreen")
if command -v llvm-strip >/dev/null; then  # LLVM's drops every section that is not loaded
  llvm-strip -o "$work/llvm-stripped" "$PROMOSCREEN"
  copies+=("$work/llvm-stripped")
fi
for copy in "${copies[@]}"; do
  [ "$(stat -c %s "$copy")" -lt "$size" ] || fail "$copy is not smaller than the built program"
  "$readelf" -SW "$copy" | grep -q ' \.symtab ' && fail "$copy still has its symbols"
  expect_intact "$copy"
  [ "$(run_built "$PROMOSCREEN_MESSAGE" show --bytes "$copy")" = "$shipped" ] || fail "$copy lost its message"
done
printf 'Stripped and still speaking.   ' >"$work/msg.txt"
run_built "$PROMOSCREEN_MESSAGE" set "$work/msg.txt" "$work/stripped" || fail "set on a stripped copy failed"
expect_intact "$work/stripped"
[ "$(run_built "$PROMOSCREEN_MESSAGE" show "$work/stripped")" = "Stripped and still speaking.   " ] ||
  fail "the stripped copy does not show its new message"
# A stripped copy is checked as strictly: a patched byte of its code is caught.
cp "$work/stripped" "$work/stripped-patched"
patch_byte "$work/stripped-patched" "$(($(code_offset promoscreen::InitPalette) + 4))"
expect_rejected "$work/stripped-patched"

# Bytes behind everything are never loaded; they do not count.
cp "$PROMOSCREEN" "$work/appended"
printf 'x' >>"$work/appended"
expect_intact "$work/appended"

# Under a display too, an altered copy ends before any window opens.
if command -v Xvfb >/dev/null && start_virtual_display 1024x768x24; then
  rc=0
  timeout 60 ${BBS_EMULATOR:+"$BBS_EMULATOR"} "$work/no-block" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "altered copy under a display: exit code $rc (stderr: $(cat "$work/stderr"))"
  grep -qxF "$(altered_line "$work/no-block")" "$work/stderr" ||
    fail "altered copy under a display: $(cat -A "$work/stderr")"
fi
echo "ok: integrity"
