#!/usr/bin/env bash
# Altered copies of promoscreen end with exit code 1 before they look for a display: a patched
# byte, bytes appended behind the block, the block removed, and a stripped file.
source "$(dirname "$0")/lib.sh"

cp "$PROMOSCREEN" "$work/promoscreen"
expect_intact "$work/promoscreen"

size=$(stat -c %s "$PROMOSCREEN")
patch_byte() {  # patch_byte FILE OFFSET: flips the low bit of one byte
  local old
  old=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((old ^ 1)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

for offset in 100 $((size / 3)) $((size / 2)) $((size - 300)); do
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
  xvfb-run -a timeout 10 "$work/appended" 2>"$work/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "altered copy under a display: exit code $rc"
fi
echo "ok: integrity"
