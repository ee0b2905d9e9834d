#!/usr/bin/env bash
# Altered copies of promoscreen end with exit code 1 and one line that names them before they
# look for a display: a patched byte, bytes appended behind the block, the block removed, and a
# stripped file.
source "$(dirname "$0")/lib.sh"

cp "$PROMOSCREEN" "$work/promoscreen"
expect_intact "$work/promoscreen"

size=$(stat -c %s "$PROMOSCREEN")
patch_byte() {  # patch_byte FILE OFFSET: flips the low bit of one byte
  local old
  old=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((old ^ 1)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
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
  readelf -SW "$PROMOSCREEN" | sed 's/^ *\[ *[0-9]*\]//' | awk -v name="$1" -v n="$2" '$1 == name { print $n }'
}
section_offset() {  # section_offset NAME: file offset of a section
  local offset
  offset=$(section_field "$1" 4)
  [ -n "$offset" ] || fail "no section $1"
  echo $((0x$offset))
}
code_offset() {  # code_offset SYMBOL: file offset of a function's first byte
  local address
  address=$(nm -C "$PROMOSCREEN" | awk -v name="$1" 'index($0, " " name "(") { print $1; exit }')
  [ -n "$address" ] || fail "no function $1"
  echo $((0x$address - 0x$(section_field .text 3) + $(section_offset .text)))
}

offsets=(
  10
  $(($(code_offset promoscreen::InitPalette) + 4))
  $(($(only_offset "No VGACard detected") + 3))
  $(($(only_offset "promoscreen-image-stamp") + 24))
  $(($(section_offset .comment) + 1))
  $(($(section_offset .shstrtab) + 2))
)
for offset in "${offsets[@]}"; do
  [ "$offset" -lt "$((size - 192))" ] || fail "offset $offset is not in the image"
  cp "$PROMOSCREEN" "$work/patched"
  patch_byte "$work/patched" "$offset"
  cmp -s "$PROMOSCREEN" "$work/patched" && fail "byte $offset was not changed"
  expect_rejected "$work/patched"
done

cp "$PROMOSCREEN" "$work/appended"
printf 'x' >>"$work/appended"
expect_rejected "$work/appended"

# The block is 2 + 190 bytes as shipped.
cp "$PROMOSCREEN" "$work/no-block"
truncate -s $((size - 192)) "$work/no-block"
expect_rejected "$work/no-block"

strip -o "$work/stripped" "$PROMOSCREEN"
expect_rejected "$work/stripped"

# Under a display too, an altered copy ends before any window opens.
if command -v xvfb-run >/dev/null; then
  rc=0
  xvfb-run -a timeout 60 "$work/appended" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "altered copy under a display: exit code $rc (stderr: $(cat "$work/stderr"))"
  grep -qxF "$(altered_line "$work/appended")" "$work/stderr" ||
    fail "altered copy under a display: $(cat -A "$work/stderr")"
fi
echo "ok: integrity"
