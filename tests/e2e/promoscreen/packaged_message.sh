#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A promoscreen that a package owns (in a dpkg database of its own, through DPKG_ADMINDIR as
# dpkg-query reads it) is never rewritten: set refuses and names the way that works, and
# set --to writes a changed copy elsewhere that starts, shows and renders its message.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../package/dpkg_database.sh"
command -v dpkg-query >/dev/null || { echo "SKIP: no dpkg-query, so no package owns a file"; exit 77; }

mkdir -p "$work/usr/bin" "$work/local"
cp "$PROMOSCREEN" "$PROMOSCREEN_MESSAGE" "$work/usr/bin/"
tool="$work/usr/bin/promoscreen-message" packaged="$work/usr/bin/promoscreen"
printf '/.\n%s\n%s\n%s\n' "$work/usr" "$work/usr/bin" "$packaged" | dpkg_database "$work/admin" bbs-door-kit
export DPKG_ADMINDIR="$work/admin"
cp "$packaged" "$work/packaged.before"
printf 'Packaged, and still our own message.   \n' >"$work/msg.txt"

# In place: refused, by its own path and through a link, with the command that works instead.
ln -s "$packaged" "$work/link"
for target in "" "$packaged" "$work/link"; do
  rc=0
  "$tool" set "$work/msg.txt" ${target:+"$target"} 2>"$work/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "set on the packaged program ($target) gave exit code $rc"
  grep -qF "belongs to the package bbs-door-kit" "$work/err" || fail "refusal: $(cat "$work/err")"
  grep -qF -- "--to /usr/local/bin/promoscreen" "$work/err" || fail "refusal names no way out: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "refusal is not one line: $(cat "$work/err")"
  cmp -s "$packaged" "$work/packaged.before" || fail "the packaged program was changed"
done

# --to: a new program at PATH, executable, with the message; the packaged one stays as it was.
copy="$work/local/promoscreen"
(umask 022 && "$tool" set "$work/msg.txt" --to "$copy") || fail "set --to failed"
cmp -s "$packaged" "$work/packaged.before" || fail "set --to changed the packaged program"
[ "$(stat -c %a "$copy")" = 755 ] || fail "the copy has mode $(stat -c %a "$copy")"
[ "$("$tool" show "$copy")" = "Packaged, and still our own message.   " ] || fail "show on the copy: $("$tool" show "$copy")"
[ "$("$tool" show)" = "$("$PROMOSCREEN_MESSAGE" show "$PROMOSCREEN")" ] || fail "show on the packaged program changed"
expect_intact "$copy"
"$PROMOSCREEN_RENDER" --exe "$copy" --frames 600 --out "$work/frames" >/dev/null || fail "render --exe on the copy"
"$PROMOSCREEN_RENDER" --exe "$packaged" --frames 600 --out "$work/packaged-frames" >/dev/null ||
  fail "render --exe on the packaged program"
cmp -s "$work/frames/frame-00600.png" "$work/packaged-frames/frame-00600.png" &&
  fail "the copy's frame shows the packaged message"

# Again over the copy, from the copy itself, and from an explicit source.
printf 'Second message.   \n' >"$work/msg2.txt"
"$tool" set "$work/msg2.txt" "$copy" --to "$copy" || fail "set --to over the copy itself"
[ "$("$tool" show "$copy")" = "Second message.   " ] || fail "second set --to: $("$tool" show "$copy")"
"$tool" set "$work/msg2.txt" "$packaged" || true
cmp -s "$packaged" "$work/packaged.before" || fail "the packaged program was changed"

# Refused: --to a file that a package owns, into a folder that is missing, and a bare --to.
for case in "$packaged|belongs to the package" "$work/missing/promoscreen|$work/missing/promoscreen"; do
  rc=0
  "$tool" set "$work/msg.txt" --to "${case%%|*}" 2>"$work/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "set --to ${case%%|*} gave exit code $rc"
  grep -qF "${case#*|}" "$work/err" || fail "set --to ${case%%|*}: $(cat "$work/err")"
done
cmp -s "$packaged" "$work/packaged.before" || fail "the packaged program was changed"
rc=0
"$tool" set "$work/msg.txt" --to 2>/dev/null || rc=$?
[ "$rc" -eq 2 ] || fail "set without the path after --to gave exit code $rc"
rc=0
"$tool" show --to "$copy" >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 2 ] || fail "show --to gave exit code $rc"
echo "ok: packaged message"
